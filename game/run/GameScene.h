// The run scene's controller: sets the run up, plays the countdown, runs the track every frame,
// settles the result and answers the in-run views' buttons.
#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Random.h"
#include "engine/core/Routine.h"
#include "engine/core/Template.h"
#include "game/replay/LaneRecorder.h"
#include "game/replay/ReplayRecord.h"
#include "game/replay/RunRequest.h"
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

  // The run's seed. Everything that decides how the run goes draws from one random stream made
  // from it alone (the tiles, the snowmen's lanes and spacing), so the run is a pure function of
  // the seed and the lane held or not at each of its steps. A run whose seed is not set before
  // its scene starts draws one from the engine's random source (which --seed seeds).
  void SetSeed(uint64_t seed) {
    _seed = seed;
    _seedSet = true;
  }
  uint64_t Seed() const { return _seed; }
  // Before the scene starts: what this run is. Watch, Race and Check take `record`'s seed; Watch
  // and Check play its input.
  void SetRun(RunKind kind, std::shared_ptr<const ReplayRecord> record);
  RunKind Kind() const { return _kind; }
  const std::shared_ptr<const ReplayRecord>& PlayedRecord() const { return _record; }
  // The runner has crashed and the run's steps are over: what it came to no longer changes.
  bool RunOver() const { return _runOver; }
  // The score in tenths of a metre, truncated as the result shows it.
  int32_t ScoreTenths() const;
  // The hash of the run's state (docs/REPLAY.md says of what); once the run is over, its final.
  uint64_t StateHash() const;
  // The run as played, as a replay record (its input as it was played, whoever played it).
  // Null when the input changed more often than a record holds.
  std::shared_ptr<const ReplayRecord> MakeRecord() const;
  // Steps the run has advanced: each step from the first run step on in which the run moved
  // (time scale above 0). A paused step is not one: it moves nothing and reads no input.
  uint32_t RunSteps() const { return _runSteps; }
  // Numbers drawn from the run's stream so far.
  uint32_t RunDraws() const { return _runDraws; }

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
  // One step of the run that moves it by `step` world units.
  void AdvanceRun(float step);
  // From the run's own stream: a whole number in [minInclusive, maxExclusive).
  int RunRange(int minInclusive, int maxExclusive);
  void ScreenTouchControl();
  void JumpScene(const std::string& name);
  void HideBannerRectangle();

  float _score = 0;
  float _spawnRange = 0;
  uint64_t _seed = 0;
  bool _seedSet = false;
  engine::RandomSource _runRandom{0};
  uint32_t _runSteps = 0;
  uint32_t _runDraws = 0;
  float _speedAtLastStep = 0;
  RunKind _kind = RunKind::Play;
  std::shared_ptr<const ReplayRecord> _record;  // the run watched, raced or checked
  LaneScript _laneScript;                        // its input, when it is played
  LaneRecorder _recorder;                        // the input as played
  bool _runOver = false;
  int _watchSpeed = 1;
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
