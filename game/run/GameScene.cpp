#include "game/run/GameScene.h"

#include <cmath>

#include "engine/core/Lifetime.h"
#include "engine/core/Log.h"
#include "engine/core/SceneObject.h"
#include "engine/core/Time.h"
#include "engine/app/Errors.h"
#include "game/app/Define.h"
#include "game/app/GameEnv.h"
#include "game/platform/AdManager.h"
#include "game/run/ObjectPool.h"
#include "game/run/Player.h"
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
#include "sdk/rating/RatingPrompt.h"

namespace snowlark {

namespace {
constexpr float SCORE_FACTOR = 10.0f;  // the score is kept in tenths of a metre

void PlaySe(SeId id) {
  if (SimpleSoundManager* sound = SimpleSoundManager::Instance()) sound->PlaySe(static_cast<int>(id), 1.0f);
}
}  // namespace

void GameScene::Start() {
  GameEnv::StartGame();
  CreateEnemyPool();
  InitGrounds();
  InitEnemies();
  if (_player) _player->Init();
  _pauseListener.owner = this;
  _resultListener.owner = this;
  _optionListener.owner = this;
  if (_controlView) _controlView->Init(this);
  if (_pauseView) _pauseView->Init(&_pauseListener);
  if (_resultView) _resultView->Init(&_resultListener);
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
  if (_controlView) _controlView->Show();
}

engine::Routine GameScene::CoGameLoop() {
  co_await CoGameRun();
  co_await CoGameResult();
}

engine::Routine GameScene::CoGameRun() {
  while (_player && _player->IsAlive()) {
    const float step = GameEnv::ScrollSpeed() * engine::Time::DeltaTime();
    MoveGrounds(step);
    MoveEnemies(step);
    if (_controlView && _controlView->IsVisible()) ScreenTouchControl();
    _player->ManagedUpdate();
    _score += step;
    if (_statusView) _statusView->SetScore(_score);
    if (SpawnEnemy(step)) GameEnv::SetScrollSpeed(GameEnv::ScrollSpeed() + Define::ScrollSpeedUp);
    if (GameEnv::ScrollSpeed() > Define::ScrollSpeedMax) GameEnv::SetScrollSpeed(Define::ScrollSpeedMax);
    co_await engine::NextFrame{};
  }
}

engine::Routine GameScene::CoGameResult() {
  if (_statusView) _statusView->Hide();
  if (_controlView) _controlView->Hide();
  // Truncated toward zero, never rounded: 123.46 m gives 1234.
  const int32_t realScore = static_cast<int32_t>(_score * SCORE_FACTOR);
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
  GameEnv::ClearGame(realScore, isNewScore);
  sdk::rating::RatingPrompt::IncrementCustomEventCount();
  // The best score, not this run's, whenever this run is not a new best.
  sdk::leaderboard::Leaderboard::SubmitScore(static_cast<int64_t>(highScore), engine::build::LeaderboardId);
  co_await engine::WaitForSeconds{1.0f};
  if (_resultView) {
    _resultView->Show();
    _resultView->SetScore(realScore);
    _resultView->SetHighScore(highScore);
    _resultView->SetNewRecord(isNewScore);
  }
  if (_maskView) _maskView->SetActive(true);
  if (AdManager* ads = AdManager::Instance()) {
    ads->ShowBannerRectangle();
    if (GameEnv::IsInterstitial() && ads->IsInterstitialLoaded()) ads->ShowInterstitial();
  }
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

}  // namespace snowlark
