#include "game/debug/AutoPlayer.h"

#include <algorithm>
#include <cmath>

#include "engine/app/Application.h"
#include "engine/core/Lifetime.h"
#include "engine/input/InputState.h"
#include "engine/runtime/Engine.h"
#include "engine/ui/Button.h"
#include "engine/ui/RectTransform.h"
#include "game/app/GameEnv.h"
#include "game/run/Block.h"
#include "game/run/GameScene.h"
#include "game/run/Player.h"
#include "game/ui/ControlView.h"
#include "game/ui/FadeManager.h"
#include "game/ui/ResultView.h"
#include "game/ui/TitleView.h"
#include "sdk/ads/standin/AdsWindow.h"
#include "sdk/common/StandInStage.h"
#include "sdk/common/StandInWindow.h"
#include "sdk/rating/standin/RatingWindow.h"

namespace snowlark {

namespace {
constexpr int TAP_COOLDOWN_FRAMES = 20;
constexpr int TITLE_PAUSE_FRAMES = 60;
// How far past the runner a snowman still counts, and how near it must be to matter.
constexpr float PASSED_DEPTH = -0.45f;

engine::Vector2 Centre(engine::ui::Button* button) {
  engine::Rect r = button->GetSceneObject().GetComponent<engine::ui::RectTransform>()->ScreenRect();
  return {r.x + r.width * 0.5f, r.y + r.height * 0.5f};
}

// A spot on the track, clear of every button and label.
engine::Vector2 OpenScreen() {
  return {engine::Screen::Width() * 0.5f, engine::Screen::Height() * 0.45f};
}
}  // namespace

AutoPlayer::AutoPlayer(AutoPlayerOptions options) : _options(options), _random(options.seed) {
  _options.skill = std::clamp(_options.skill, 0.0f, 1.0f);
  _scores.reserve(static_cast<std::size_t>(std::max(options.runs, 1)));
}

void AutoPlayer::Install(engine::Engine& engine) {
  engine.SetInputHook([this](engine::InputState& input) { Apply(input); });
}

void AutoPlayer::Apply(engine::InputState& input) {
  // Its runs played, it takes its hands off for good: a person may go on from its last result.
  if (_retired || Finished()) {
    _retired = true;
    return;
  }
  if (_tapCooldown > 0) --_tapCooldown;
  FadeManager* fade = FadeManager::Instance();
  if (fade && fade->IsOperate()) {  // a scene change is under way: hands off
    input.SetPointerHeld(false);
    _held = false;
    return;
  }
  if (PlayWindow(input)) return;
  FindScene();
  if (GameScene* scene = _gameScene.Get()) {
    if (scene->_resultView && scene->_resultView->IsVisible())
      PlayResult(input, *scene);
    else
      PlayRun(input, *scene);
    return;
  }
  _onResult = false;
  if (_titleView) {
    PlayTitle(input);
    return;
  }
  input.SetPointerHeld(false);  // the logo goes by itself
}

bool AutoPlayer::Tap(engine::InputState& input, engine::Vector2 at) {
  if (_held) {
    input.SetPointer(false, at);
    _held = false;
    _tapCooldown = TAP_COOLDOWN_FRAMES;
    return true;
  }
  if (_tapCooldown > 0) {
    input.SetPointerHeld(false);
    return false;
  }
  input.SetPointer(true, at);
  _held = true;
  return false;
}

bool AutoPlayer::PlayWindow(engine::InputState& input) {
  // Only the topmost window takes the pointer: when a prompt opens over an advert, a tap on the
  // advert's close button would land on the prompt's backdrop, so the bot answers the one on top.
  sdk::StandInStage* stage = sdk::StandInStage::Find();
  const sdk::StandInWindow* top = stage ? stage->TopmostModal() : nullptr;
  if (!top) {
    _windowFrames = 0;
    _windowSeen = nullptr;
    return false;
  }
  if (top != _windowSeen) {  // a new window, or one that came over the last: read it first
    _windowSeen = top;
    _windowFrames = 0;
  }
  engine::Rect button;
  const sdk::StandInWindow* adverts = stage->GetComponent<sdk::ads::standin::AdsWindow>();
  const sdk::StandInWindow* rating = stage->GetComponent<sdk::rating::standin::RatingWindow>();
  const bool advert = top == adverts && sdk::ads::standin::AdsWindow::InterstitialCloseButton(button);
  const bool prompt = !advert && top == rating &&
                      sdk::rating::standin::RatingWindow::ButtonRect(
                          static_cast<sdk::rating::standin::Choice>(std::clamp(_options.ratingAnswer, 0, 2)), button);
  if (!advert && !prompt) {
    // A window the bot does not answer (the quit dialog): it holds the input, so hands off.
    input.SetPointerHeld(false);
    _held = false;
    return true;
  }
  if (_windowFrames++ == 0) {
    // A second or two on the advert before finding its close button; a little less for a prompt.
    _windowWait = advert ? _random.Range(60, 121) : _random.Range(40, 81);
  }
  if (_windowFrames < _windowWait) {
    input.SetPointerHeld(false);
    _held = false;
    return true;
  }
  if (Tap(input, {button.x + button.width * 0.5f, button.y + button.height * 0.5f})) _windowFrames = 1;
  return true;
}

void AutoPlayer::FindScene() {
  // The active scene changes with every load; only then is there anything new to find.
  const void* active = engine::Engine::Current().ActiveScene();
  if (active == _sceneSeen && (_gameScene || _titleView)) return;
  _sceneSeen = active;
  _gameScene = engine::FindFirstObjectByType<GameScene>();
  _titleView = _gameScene ? nullptr : engine::FindFirstObjectByType<TitleView>();
}

void AutoPlayer::PlayTitle(engine::InputState& input) {
  TitleView* title = _titleView.Get();
  if (!title || !title->IsVisible() || !title->_buttonStart || static_cast<int>(_scores.size()) >= _options.runs) {
    input.SetPointerHeld(false);
    _held = false;
    _titleFrames = 0;
    return;
  }
  // A person takes in the title for a moment before pressing Start.
  if (++_titleFrames < TITLE_PAUSE_FRAMES) {
    input.SetPointerHeld(false);
    return;
  }
  Tap(input, Centre(title->_buttonStart));
}

void AutoPlayer::PlayResult(engine::InputState& input, GameScene& scene) {
  if (!_onResult) {
    _onResult = true;
    _scores.push_back(static_cast<int32_t>(scene.Score() * 10.0f));
    _held = false;
    _tapCooldown = TAP_COOLDOWN_FRAMES;
  }
  if (static_cast<int>(_scores.size()) >= _options.runs || !scene._resultView->_buttonRetry) {
    input.SetPointerHeld(false);
    return;
  }
  const bool toTitle = _options.titleEveryRuns > 0 && _scores.size() % static_cast<std::size_t>(_options.titleEveryRuns) == 0 &&
                       scene._resultView->_buttonTitle;
  Tap(input, Centre(toTitle ? scene._resultView->_buttonTitle : scene._resultView->_buttonRetry));
}

bool AutoPlayer::WantsLeft(GameScene& scene) {
  const Block* threat = nullptr;
  for (const Block* b : scene.EnemyList())
    if (b->Position().z > PASSED_DEPTH && (!threat || b->Position().z < threat->Position().z)) threat = b;
  if (!threat) return _decidedLeft;
  if (!(_lastThreat == threat)) {
    _lastThreat = threat;
    // Now and then a snowman is simply not seen in time.
    _ignoreThreat = _random.Value() < (1.0f - _options.skill) * 0.35f;
  }
  if (_ignoreThreat) return _decidedLeft;
  // Dodge into the lane the snowman is not in.
  return threat->Position().x > 0;
}

void AutoPlayer::PlayRun(engine::InputState& input, GameScene& scene) {
  _onResult = false;
  _held = false;
  if (!scene._controlView || !scene._controlView->IsVisible() || !scene._player || !scene._player->IsAlive()) {
    input.SetPointerHeld(false);
    _decidedLeft = false;
    return;
  }
  bool wantLeft = WantsLeft(scene);
  if (wantLeft != _pendingLeft) {
    _pendingLeft = wantLeft;
    // A slower player reacts a few frames later.
    _reactionFrames = static_cast<int>(std::lround((1.0f - _options.skill) * 10.0f)) + _random.Range(0, 3);
  }
  if (_reactionFrames > 0)
    --_reactionFrames;
  else
    _decidedLeft = _pendingLeft;
  input.SetPointer(_decidedLeft, OpenScreen());
}

}  // namespace snowlark
