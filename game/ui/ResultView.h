// The result panel: score, best score, new-record mark, retry and title.
#pragma once

#include <cstdint>
#include <string_view>

#include "engine/core/Math.h"
#include "engine/tween/Tween.h"
#include "game/ui/ViewBehaviour.h"

namespace engine::ui {
class Button;
class RectTransform;
class Text;
}  // namespace engine::ui

namespace snowlark {

class ResultView : public ViewBehaviour {
 public:
  enum class Tag : int32_t { ButtonRetry = 0, ButtonTitle = 1, ButtonWatch = 2, ButtonRace = 3, ButtonShare = 4 };

  class IListener {
   public:
    virtual ~IListener() = default;
    virtual void OnButtonClickRetry() = 0;
    virtual void OnButtonClickTitle() = 0;
  };

  // The run's replay: watch it, race the best on its seed, share it as a link.
  class IReplayListener {
   public:
    virtual ~IReplayListener() = default;
    virtual void OnButtonClickWatch() = 0;
    virtual void OnButtonClickRace() = 0;
    virtual void OnButtonClickShare() = 0;
  };

  void Init(IListener* listener) { _listener = listener; }
  void InitReplay(IReplayListener* listener) { _replayListener = listener; }
  // Whether the run has a replay to offer (a run whose input outgrew a replay has none).
  void SetReplayAvailable(bool available);
  // What came of sharing the run's link, on the share button: "SHARED", "COPIED", ...
  void ShowShareOutcome(std::string_view text);
  // Scores in tenths of a metre.
  void SetScore(int32_t score);
  void SetHighScore(int32_t highScore);
  // Shows or hides the new-record line. Shown, it lands with a quick zoom; hidden, the panel's
  // top comes down over its place (by _recordGap), so no empty row is left.
  void SetNewRecord(bool enable);
  static constexpr float RECORD_ZOOM_SECONDS = 0.35f;
  static constexpr float RECORD_ZOOM_FROM = 1.8f;
  void OnButtonClick(Tag tag);
  void AcceptControl(bool enable);
  bool OnBackButtonPressed() override { return false; }

  // Scene data.
  engine::ui::Button* _buttonRetry = nullptr;
  engine::ui::Button* _buttonTitle = nullptr;
  engine::ui::Button* _buttonWatch = nullptr;
  engine::ui::Button* _buttonRace = nullptr;
  engine::ui::Button* _buttonShare = nullptr;
  engine::ui::Text* _textShare = nullptr;  // the share button's label
  engine::ui::Text* _textScore = nullptr;
  engine::ui::Text* _textHighScore = nullptr;
  engine::ui::Text* _textNewRecord = nullptr;
  engine::ui::RectTransform* _panel = nullptr;  // the panel the lines sit on
  float _recordGap = 0;                          // canvas units the new-record line takes

 protected:
  void Awake() override;
  void OnShow() override;
  void OnHide() override;
  void OnDestroy() override;

 private:
  void FitPanel(bool withRecord);

  IListener* _listener = nullptr;
  IReplayListener* _replayListener = nullptr;
  bool _replayAvailable = true;
  engine::Vector2 _panelPosition{}, _panelSize{};
  engine::tween::Sequence _recordZoom;
};

}  // namespace snowlark
