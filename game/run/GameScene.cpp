#include "game/run/GameScene.h"

#include <cmath>
#include <stdexcept>

#include "engine/core/Lifetime.h"
#include "engine/core/Log.h"
#include "engine/core/SceneObject.h"
#include "engine/core/Time.h"
#include "engine/app/Application.h"
#include "engine/app/Errors.h"
#include "game/app/Define.h"
#include "game/app/GameEnv.h"
#include "game/platform/AdManager.h"
#include "game/replay/ReplayFormat.h"
#include "game/replay/ReplayLink.h"
#include "game/replay/RunStateHash.h"
#include "game/run/Block.h"
#include "game/run/GhostRunner.h"
#include "game/ui/GhostView.h"
#include "game/run/ObjectPool.h"
#include "game/run/Player.h"
#include "game/services/ReplayLibrary.h"
#include "game/services/SaveData.h"
#include "game/services/SimpleSoundManager.h"
#include "game/services/SimpleTouchManager.h"
#include "game/services/SoundIds.h"
#include "game/ui/CountView.h"
#include "game/ui/FadeManager.h"
#include "game/ui/StatusView.h"
#include "game/ui/UIUtils.h"
#include "engine/BuildSettings.h"
#include "sdk/leaderboard/Leaderboard.h"
#include "sdk/leaderboard/OnlineLeaderboard.h"
#include "sdk/rating/RatingPrompt.h"

namespace snowlark {

namespace {
constexpr float SCORE_FACTOR = 10.0f;  // the score is kept in tenths of a metre

void PlaySe(SeId id) {
  if (SimpleSoundManager* sound = SimpleSoundManager::Instance()) sound->PlaySe(static_cast<int>(id), 1.0f);
}
}  // namespace

void GameScene::SetRun(RunKind kind, std::shared_ptr<const ReplayRecord> record) {
  _kind = record ? kind : RunKind::Play;
  _record = std::move(record);
  if (_record) SetSeed(_record->seed);
}

void GameScene::Start() {
  // A scene whose run was not set up by whoever built it plays what was asked for last.
  if (!_record)
    if (ReplayLibrary* library = ReplayLibrary::Instance()) {
      RunRequest request = library->TakeRequest();
      _watchSpeed = request.watchSpeed;
      SetRun(request.kind, std::move(request.record));
    }
  if (!_seedSet) _seed = engine::Random::NextUint64();
  _runRandom.Seed(_seed);
  _runDraws = 0;
  _runSteps = 0;
  _runOver = false;
  const bool playsRecord = _record && (_kind == RunKind::Watch || _kind == RunKind::Check);
  _laneScript = playsRecord ? LaneScript(&_record->pressEdges) : LaneScript();
  // Room for the whole recording now, so the run's steps never allocate for it.
  if (_kind == RunKind::Play || _kind == RunKind::Race) _recorder.Reserve();
  GameEnv::StartGame();
  CreateEnemyPool();
  InitGrounds();
  InitEnemies();
  if (_player) _player->Init();
  _pauseListener.owner = this;
  _resultListener.owner = this;
  _optionListener.owner = this;
  _watchListener.owner = this;
  _resultReplayListener.owner = this;
  if (_controlView) _controlView->Init(this);
  if (_watchView) _watchView->Init(&_watchListener);
  // Watching runs at the speed asked for; everything else at real time.
  engine::Time::SetStepSpeed(_kind == RunKind::Watch ? _watchSpeed : 1);
  if (_watchView) _watchView->SetSpeed(_watchSpeed);
  if (_pauseView) _pauseView->Init(&_pauseListener);
  if (_resultView) {
    _resultView->Init(&_resultListener);
    _resultView->InitReplay(&_resultReplayListener);
  }
  if (_optionView) _optionView->Init(&_optionListener);
  if (AdManager* ads = AdManager::Instance()) {
    ads->LoadBannerRectangle();
    ads->LoadInterstitial();
    // The title's bottom banner is not shown in the run.
    ads->HideBanner();
  }
  StartRoutine(CoStart());
}

engine::Routine GameScene::CoStart() {
  co_await engine::EndOfFrame{};
  if (_kind == RunKind::Watch && _watchView) _watchView->Show();
  if (_kind == RunKind::Race && _ghost) {
    _ghost->Begin(_record);
    if (_ghostView) _ghostView->Show();
  }
  if (SimpleSoundManager* sound = SimpleSoundManager::Instance()) sound->PlayBgm(static_cast<int>(BgmId::Game));
  StartRoutine(CoCount());
  StartRoutine(CoGameLoop());
}

engine::Routine GameScene::CoCount() {
  PlaySe(SeId::Count);
  for (int n = 3; n >= 1; --n) {
    if (_countView) {
      _countView->SetCount(n);
      _countView->Show();
    }
    co_await engine::WaitForSeconds{1.0f};
    if (_countView) _countView->Hide();
  }
  if (_statusView) _statusView->Show();
  // A replay is watched, not played: its controls stay away.
  if (_controlView && _kind != RunKind::Watch) _controlView->Show();
}

engine::Routine GameScene::CoGameLoop() {
  co_await CoGameRun();
  _runOver = true;
  if (_kind == RunKind::Check) co_return;  // only what it came to was asked
  if (_kind == RunKind::Watch) {
    co_await CoWatchEnd();
    co_return;
  }
  co_await CoGameResult();
}

engine::Routine GameScene::CoGameRun() {
  while (_player && _player->IsAlive()) {
    // A paused step (time scale 0) leaves the run as it is, input and all: the run's steps are
    // the ones that move it, and a replay has exactly those.
    const float delta = engine::Time::DeltaTime();
    if (delta > 0) AdvanceRun(GameEnv::ScrollSpeed() * delta, delta);
    co_await engine::NextFrame{};
  }
  if (_ghost && _kind == RunKind::Race) _ghost->PlayerCrashed(_score, _speedAtLastStep);
}

void GameScene::AdvanceRun(float step, float seconds) {
  MoveGrounds(step);
  MoveEnemies(step);
  if (_record && (_kind == RunKind::Watch || _kind == RunKind::Check))
    _player->SetIsTouch(_laneScript.HeldAt(_runSteps));
  else if (_controlView && _controlView->IsVisible())
    ScreenTouchControl();
  // The lane request as the runner takes it, from the screen, the move button or its keys.
  _recorder.Note(_runSteps, _player->IsTouch());
  const float laneSpeed = GameEnv::ScrollSpeed();  // what the runner's lane change goes by
  _player->ManagedUpdate();
  _score += step;
  if (_statusView) _statusView->SetScore(_score);
  if (SpawnEnemy(step)) GameEnv::SetScrollSpeed(GameEnv::ScrollSpeed() + Define::ScrollSpeedUp);
  if (GameEnv::ScrollSpeed() > Define::ScrollSpeedMax) GameEnv::SetScrollSpeed(Define::ScrollSpeedMax);
  _speedAtLastStep = GameEnv::ScrollSpeed();
  // The ghost is only drawn: it follows the step, nothing of the run follows it.
  if (_ghost && _kind == RunKind::Race) _ghost->Step(_runSteps, step, laneSpeed, seconds, _score);
  ++_runSteps;
}

int32_t GameScene::ScoreTenths() const {
  // Truncated toward zero, never rounded: 123.46 m gives 1234.
  return static_cast<int32_t>(_score * SCORE_FACTOR);
}

uint64_t GameScene::StateHash() const {
  RunStateHash h;
  h.Add32(_runSteps);
  h.Add32(static_cast<uint32_t>(ScoreTenths()));
  h.AddFloat(_score);
  h.AddFloat(_spawnRange);
  h.AddFloat(_speedAtLastStep);
  const engine::Vector3 runner = _player ? _player->GetTransform().Position() : engine::Vector3{};
  h.AddFloat(runner.x);
  h.AddFloat(runner.y);
  h.AddFloat(runner.z);
  const bool alive = _player && _player->IsAlive();
  h.AddByte(static_cast<uint8_t>((_player && _player->IsLeft() ? 1 : 0) | (_player && _player->IsMoving() ? 2 : 0) | (alive ? 4 : 0)));
  h.Add32(_runDraws);
  h.Add32(static_cast<uint32_t>(_enemyList.size()));
  for (const Block* block : _enemyList) {
    const engine::Vector3 p = block->Position();
    h.AddFloat(p.x);
    h.AddFloat(p.y);
    h.AddFloat(p.z);
  }
  return h.Value();
}

std::shared_ptr<const ReplayRecord> GameScene::MakeRecord() const {
  if (_recorder.Overflowed()) return nullptr;
  auto record = std::make_shared<ReplayRecord>();
  record->seed = _seed;
  if (_record && (_kind == RunKind::Watch || _kind == RunKind::Check))
    record->pressEdges = _record->pressEdges;
  else
    record->pressEdges = _recorder.Edges();
  // A press still held at the end leaves no change past the last step.
  while (!record->pressEdges.empty() && record->pressEdges.back() >= _runSteps) record->pressEdges.pop_back();
  record->score = ScoreTenths();
  record->steps = _runSteps;
  record->stateHash = StateHash();
  return record;
}

int GameScene::RunRange(int minInclusive, int maxExclusive) {
  ++_runDraws;
  return _runRandom.Range(minInclusive, maxExclusive);
}

engine::Routine GameScene::CoGameResult() {
  if (_statusView) _statusView->Hide();
  if (_controlView) _controlView->Hide();
  const int32_t realScore = ScoreTenths();
  int32_t highScore = 0;
  bool isNewScore = false;
  SaveData& save = SaveData::Instance();
  if (save.IsNewHighScore(realScore)) {
    isNewScore = true;
    highScore = realScore;
    save.SetHighScore(realScore);
    try {
      save.Save();
      // Another copy of the game on the same save file may hold a higher best still.
      highScore = save.GetHighScore();
      isNewScore = realScore >= highScore;
    } catch (const engine::EngineError& e) {
      // The best stays in memory and is shown, the player is told (SaveNotice), and the next
      // successful save writes it.
      engine::LogError(std::string("the best score could not be saved: ") + e.what());
    }
  } else {
    highScore = save.GetHighScore();
  }
  // The run's replay: the last, and the best when it is a new best.
  _playedRecord = MakeRecord();
  if (ReplayLibrary* library = ReplayLibrary::Instance()) library->KeepRun(_playedRecord, isNewScore);
  const std::shared_ptr<const ReplayRecord>& record = _playedRecord;
  GameEnv::ClearGame(realScore, isNewScore);
  sdk::rating::RatingPrompt::IncrementCustomEventCount();
  // The best score, not this run's, whenever this run is not a new best.
  sdk::leaderboard::Leaderboard::SubmitScore(static_cast<int64_t>(highScore), engine::build::LeaderboardId);
  // A new best of the player's own goes to the online leaderboard as its replay, which the
  // server plays back before it ranks it: queued at once, sent without waiting.
  if (isNewScore && record && (_kind == RunKind::Play || _kind == RunKind::Race)) {
    try {
      sdk::leaderboard::OnlineLeaderboard::SubmitRun(realScore, ReplayFormat::Write(*record));
    } catch (const std::invalid_argument& e) {
      engine::LogError(std::string("the run's replay could not be written for the leaderboard: ") + e.what());
    }
  }
  co_await engine::WaitForSeconds{1.0f};
  if (_ghostView) _ghostView->Hide();  // the race's line gives way to the result
  if (_resultView) {
    _resultView->Show();
    _resultView->SetScore(realScore);
    _resultView->SetHighScore(highScore);
    _resultView->SetNewRecord(isNewScore);
    _resultView->SetReplayAvailable(_playedRecord != nullptr);
  }
  if (_maskView) _maskView->SetActive(true);
  if (AdManager* ads = AdManager::Instance()) {
    ads->ShowBannerRectangle();
    if (GameEnv::IsInterstitial() && ads->IsInterstitialLoaded()) ads->ShowInterstitial();
  }
}

engine::Routine GameScene::CoWatchEnd() {
  // A replay counts for nothing: no best, no save, no interstitial, no leaderboard.
  engine::Time::SetStepSpeed(1);
  co_await engine::WaitForSeconds{1.0f};
  if (_statusView) _statusView->Hide();  // the panel says the distance, truncated as the result does
  if (_maskView) _maskView->SetActive(true);
  if (_watchView) _watchView->ShowEnd(ScoreTenths());
}

void GameScene::ScreenTouchControl() {
  SimpleTouchManager* touch = SimpleTouchManager::Instance();
  if (!touch || !_player) return;
  if (touch->IsPush()) {
    // A press that starts on a button is left to that button.
    if (!_player->IsTouch() && !UIUtils::IsPointerOverUIObject()) {
      _player->SetIsTouch(true);
      if (_controlView) _controlView->ApplyMoveButton(true);
    }
  } else if (_player->IsTouch() && !(_controlView && _controlView->IsMoveButtonHeld())) {
    // A key held as the move button holds no pointer; only a real release lets go.
    _player->SetIsTouch(false);
    if (_controlView) _controlView->ApplyMoveButton(false);
  }
}

void GameScene::JumpScene(const std::string& name) {
  if (FadeManager* fade = FadeManager::Instance()) fade->Out(Define::FadeTime, engine::Color::Black());
  StartRoutine(CoJumpScene(name));
}

engine::Routine GameScene::CoJumpScene(std::string name) {
  while (FadeManager::Instance() && FadeManager::Instance()->IsProgress()) co_await engine::EndOfFrame{};
  engine::SceneManager::LoadScene(name, engine::LoadSceneMode::Single);
  if (FadeManager* fade = FadeManager::Instance()) fade->In(Define::FadeTime);
}

// --- listeners ----------------------------------------------------------------------------

void GameScene::OnButtonPushMove() {
  if (_player) _player->SetIsTouch(true);
}

void GameScene::OnButtonReleaseMove() {
  if (_player) _player->SetIsTouch(false);
}

void GameScene::OnButtonClickPause() {
  engine::Time::SetTimeScale(0);
  if (_pauseView) _pauseView->Show();
  if (_maskView) _maskView->SetActive(true);
  if (AdManager* ads = AdManager::Instance()) ads->ShowBannerRectangle();
}

void GameScene::OnApplicationPause(bool paused) {
  // Not after the runner's fall (the result needs no pause), nor over the pause or option views;
  // in the countdown too, which a pause holds as it holds the run.
  if (!paused || !_player || !_player->IsAlive()) return;
  if ((_pauseView && _pauseView->IsVisible()) || (_optionView && _optionView->IsVisible())) return;
  OnButtonClickPause();
}

void GameScene::OnPauseBack() {
  engine::Time::SetTimeScale(1);
  if (_pauseView) _pauseView->Hide();
  if (_maskView) _maskView->SetActive(false);
  HideBannerRectangle();
}

void GameScene::OnPauseRetry() {
  // The fade runs on scaled time, and the track must stand still under it.
  engine::Time::SetTimeScale(1);
  GameEnv::SetScrollSpeed(0);
  HideBannerRectangle();
  JumpScene("GameScene");
}

void GameScene::OnPauseTitle() {
  engine::Time::SetTimeScale(1);
  GameEnv::SetScrollSpeed(0);
  HideBannerRectangle();
  JumpScene("TitleScene");
}

void GameScene::OnPauseOption() {
  if (_pauseView) _pauseView->Hide();
  if (_optionView) _optionView->Show();
}

void GameScene::OnOptionBack() {
  if (_pauseView) _pauseView->Show();
  if (_optionView) _optionView->Hide();
}

void GameScene::OnResultRetry() {
  HideBannerRectangle();
  JumpScene("GameScene");
}

void GameScene::OnResultTitle() {
  HideBannerRectangle();
  JumpScene("TitleScene");
}

void GameScene::OnDestroy() { engine::Time::SetStepSpeed(1); }

void GameScene::OnResultWatch() { JumpToRecordedRun(RunKind::Watch, _playedRecord); }

void GameScene::OnResultRace() {
  // Against the best run there is (this one, when it is the best).
  const ReplayLibrary* library = ReplayLibrary::Instance();
  std::shared_ptr<const ReplayRecord> best = library ? library->Best() : nullptr;
  JumpToRecordedRun(RunKind::Race, best ? best : _playedRecord);
}

void GameScene::OnResultShare() {
  if (!_playedRecord) return;
  const std::string link = ReplayLink::Make(ReplayFormat::Write(*_playedRecord));
  // Printed too, for a desktop whose clipboard is out of reach.
  engine::LogInfo("this run's link: " + link);
  const engine::ShareResult result = engine::Application::Share(link);
  if (_resultView)
    _resultView->ShowShareOutcome(result == engine::ShareResult::Shared ? "SHARED" : result == engine::ShareResult::Copied ? "COPIED" : "NO LINK");
}

void GameScene::OnWatchSpeed(int speed) {
  _watchSpeed = speed;
  engine::Time::SetStepSpeed(speed);
  if (_watchView) _watchView->SetSpeed(speed);
}

void GameScene::OnWatchSkip() {
  // To the end as fast as the steps go; the end sets real time back.
  engine::Time::SetStepSpeed(engine::Clock::MAX_STEP_SPEED);
  if (_watchView) _watchView->AcceptControl(false);
}

void GameScene::OnWatchLeave() {
  engine::Time::SetStepSpeed(1);
  if (_watchView) _watchView->AcceptControl(false);
  JumpScene("TitleScene");
}

void GameScene::OnWatchRace() { JumpToRecordedRun(RunKind::Race, _record); }

void GameScene::JumpToRecordedRun(RunKind kind, std::shared_ptr<const ReplayRecord> record) {
  ReplayLibrary* library = ReplayLibrary::Instance();
  if (!library || !library->RequestRun(kind, std::move(record))) return;
  engine::Time::SetStepSpeed(1);
  if (_watchView) _watchView->AcceptControl(false);
  if (_resultView) _resultView->AcceptControl(false);
  HideBannerRectangle();
  JumpScene("GameScene");
}

void GameScene::HideBannerRectangle() {
  if (AdManager* ads = AdManager::Instance()) ads->HideBannerRectangle();
}

void GameScene::PauseListener::OnButtonClickBack() { owner->OnPauseBack(); }
void GameScene::PauseListener::OnButtonClickRetry() { owner->OnPauseRetry(); }
void GameScene::PauseListener::OnButtonClickTitle() { owner->OnPauseTitle(); }
void GameScene::PauseListener::OnButtonClickOption() { owner->OnPauseOption(); }
void GameScene::ResultListener::OnButtonClickRetry() { owner->OnResultRetry(); }
void GameScene::ResultListener::OnButtonClickTitle() { owner->OnResultTitle(); }
void GameScene::OptionListener::OnButtonClickBack() { owner->OnOptionBack(); }
void GameScene::ResultReplayListener::OnButtonClickWatch() { owner->OnResultWatch(); }
void GameScene::ResultReplayListener::OnButtonClickRace() { owner->OnResultRace(); }
void GameScene::ResultReplayListener::OnButtonClickShare() { owner->OnResultShare(); }
void GameScene::WatchListener::OnButtonClickSpeed(int speed) { owner->OnWatchSpeed(speed); }
void GameScene::WatchListener::OnButtonClickSkip() { owner->OnWatchSkip(); }
void GameScene::WatchListener::OnButtonClickLeave() { owner->OnWatchLeave(); }
void GameScene::WatchListener::OnButtonClickRace() { owner->OnWatchRace(); }

}  // namespace snowlark
