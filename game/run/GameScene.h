// The run scene's controller: sets the run up, plays the countdown, runs the track every frame,
// settles the result and answers the in-run views' buttons.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Routine.h"
#include "engine/core/Template.h"
#include "game/ui/ControlView.h"
#include "game/ui/OptionView.h"
#include "game/ui/PauseView.h"
#include "game/ui/ResultView.h"

namespace engine {
class SceneObject;
}

namespace snowlark {

class Block;
class CountView;
class ObjectPool;
class Player;
class StatusView;

class GameScene : public engine::Component, public ControlView::IListener {
 public:
  // --- scene data ---------------------------------------------------------------------
  engine::SceneObject* _groundRoot = nullptr;
  engine::SceneObject* _groundTemplate = nullptr;
  std::vector<engine::Template> _groundPrefabs;
  Player* _player = nullptr;
  engine::Template _snowmanPrefab;
  StatusView* _statusView = nullptr;
  ControlView* _controlView = nullptr;
  CountView* _countView = nullptr;
  engine::SceneObject* _maskView = nullptr;
  PauseView* _pauseView = nullptr;
  ResultView* _resultView = nullptr;
  OptionView* _optionView = nullptr;

  // --- the track (each run step calls these in turn) -----------------------------------
  // 32 snowmen, inactive, under the controller.
  void CreateEnemyPool();
  void InitGrounds();
  void InitEnemies();
  void MoveGrounds(float speed);
  void MoveEnemies(float speed);
  // True when a spawn was due in this step (even if the pool gave nothing).
  bool SpawnEnemy(float speed);
  float SpawnDepth();
  void CreateEnemy(float depth);

  float Score() const { return _score; }
  float SpawnRange() const { return _spawnRange; }
  void SetSpawnRange(float range) { _spawnRange = range; }
  const std::vector<Block*>& BlockList() const { return _blockList; }
  const std::vector<Block*>& EnemyList() const { return _enemyList; }
  ObjectPool* EnemyPool() const { return _enemyPool; }

  // --- listeners --------------------------------------------------------------------------
  // Control view.
  void OnButtonPushMove() override;
  void OnButtonReleaseMove() override;
  void OnButtonClickPause() override;
  // The app sent to the background (another tab, the home button, a minimised window) pauses a
  // run that is under way, as the pause button does: the player comes back to the pause menu.
  void OnApplicationPause(bool paused) override;

 protected:
  void Start() override;

 private:
  // The pause, result and option views share operation names that do different things here,
  // so each view is answered by a listener of its own.
  struct PauseListener : PauseView::IListener {
    GameScene* owner = nullptr;
    void OnButtonClickBack() override;
    void OnButtonClickRetry() override;
    void OnButtonClickTitle() override;
    void OnButtonClickOption() override;
  };
  struct ResultListener : ResultView::IListener {
    GameScene* owner = nullptr;
    void OnButtonClickRetry() override;
    void OnButtonClickTitle() override;
  };
  struct OptionListener : OptionView::IListener {
    GameScene* owner = nullptr;
    void OnButtonClickBack() override;
  };

  void OnPauseBack();
  void OnPauseRetry();
  void OnPauseTitle();
  void OnPauseOption();
  void OnResultRetry();
  void OnResultTitle();
  void OnOptionBack();

  engine::Routine CoStart();
  engine::Routine CoCount();
  engine::Routine CoGameLoop();
  engine::Routine CoGameRun();
  engine::Routine CoGameResult();
  engine::Routine CoJumpScene(std::string name);
  void ScreenTouchControl();
  void JumpScene(const std::string& name);
  void HideBannerRectangle();

  float _score = 0;
  float _spawnRange = 0;
  ObjectPool* _enemyPool = nullptr;
  // Live obstacles, oldest first, and every tile; both kept in reserved vectors so the run
  // step allocates nothing.
  std::vector<Block*> _enemyList;
  std::vector<Block*> _blockList;
  PauseListener _pauseListener;
  ResultListener _resultListener;
  OptionListener _optionListener;
  bool _reportedEnemyWithoutBlock = false;
};

}  // namespace snowlark
