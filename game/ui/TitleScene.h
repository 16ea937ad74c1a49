// The title scene's controller: switches between the title menu and its two panels, starts a
// run, and keeps the title model turning (the player can spin it by dragging off the menu).
#pragma once

#include <memory>
#include <string>

#include "engine/core/Component.h"
#include "engine/core/Routine.h"
#include "game/replay/RunRequest.h"
#include "game/ui/AboutView.h"
#include "game/ui/NameView.h"
#include "game/ui/OptionView.h"
#include "game/ui/ReplaysView.h"
#include "game/ui/RankingView.h"
#include "game/ui/TitleView.h"

namespace engine {
class SceneObject;
class Transform;
}  // namespace engine

namespace snowlark {

class TitleScene : public engine::Component, public TitleView::IListener {
 public:
  static constexpr float MODEL_START_ANGLE = 200.0f;
  static constexpr float MODEL_SPIN_SPEED = 15.0f;  // degrees per second
  static constexpr float MODEL_DRAG_RATE = -0.5f;   // degrees per pixel of horizontal drag
  static constexpr float RATE_APP_DELAY = 0.5f;     // seconds after the menu shows

  // Scene data.
  TitleView* _titleView = nullptr;
  AboutView* _aboutView = nullptr;
  OptionView* _optionView = nullptr;
  ReplaysView* _replaysView = nullptr;
  RankingView* _rankingView = nullptr;
  NameView* _nameView = nullptr;
  engine::SceneObject* _model = nullptr;

  // Fades out, loads `name` in place of this scene, fades back in.
  void JumpScene(const std::string& name);
  float ModelRotate() const { return _modelRotate; }

  // Title menu.
  void OnButtonClickStart() override;
  void OnButtonClickOption() override;
  void OnButtonClickRanking() override;
  void OnButtonClickAbout() override;
  void OnButtonClickExit() override;
  void OnButtonClickReplays() override;

 protected:
  void Start() override;
  void Update() override;

 private:
  // The about and option panels both have a back button; each gets its own answer.
  struct AboutListener : AboutView::IListener {
    TitleScene* owner = nullptr;
    void OnButtonClickBack() override;
    void OnButtonClickLink() override;
    void OnButtonClickPolicy() override;
  };
  struct OptionListener : OptionView::IListener {
    TitleScene* owner = nullptr;
    void OnButtonClickBack() override;
  };
  struct ReplaysListener : ReplaysView::IListener {
    TitleScene* owner = nullptr;
    void OnButtonClickBack() override;
    void OnButtonClickWatchLast() override;
    void OnButtonClickWatchBest() override;
    void OnButtonClickRaceBest() override;
  };
  struct RankingListener : RankingView::IListener {
    TitleScene* owner = nullptr;
    void OnButtonClickBack() override;
    void OnButtonClickName() override;
    void OnButtonClickWatch(const std::string& runPath) override;
    void OnButtonClickRace(const std::string& runPath) override;
  };
  struct NameListener : NameView::IListener {
    TitleScene* owner = nullptr;
    void OnNameChosen(const std::string& name) override;
  };
  // The boards of the online leaderboard.
  struct OnlineBoards : RankingView::IBoardSource {
    void Fetch(sdk::leaderboard::BoardKind kind, std::function<void(const sdk::leaderboard::BoardView&)> done) override;
  };

  void OnAboutBack();
  void OnOptionBack();
  void OnReplaysBack();
  // Plays `kind` of `record` in the run scene (nothing when there is none).
  void StartRecordedRun(RunKind kind, std::shared_ptr<const ReplayRecord> record);
  void OnRankingBack();
  void OnRankingName();
  void OnNameChosen(const std::string& name);
  void ShowRanking();
  // Fetches a ranked run and plays it: watched, or raced as the ghost of a new run.
  void PlayRankedRun(const std::string& runPath, RunKind kind);
  void UpdateModel();

  engine::Routine CoStart();
  engine::Routine CoRateApp();
  engine::Routine CoJumpScene(std::string name);

  AboutListener _aboutListener;
  OptionListener _optionListener;
  ReplaysListener _replaysListener;
  RankingListener _rankingListener;
  NameListener _nameListener;
  OnlineBoards _onlineBoards;
  bool _modelControl = false;
  float _modelRotate = MODEL_START_ANGLE;
  engine::Transform* _modelTransform = nullptr;
  // Answers that arrive after the scene is gone find this expired.
  std::shared_ptr<int> _alive = std::make_shared<int>(0);
  bool _fetchingRun = false;  // a second tap while a run is on its way asks for nothing more
};

}  // namespace snowlark
