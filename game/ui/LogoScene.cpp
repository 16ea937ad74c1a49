/*
 * Opens the logo out of black with the banner up, counts time, and leaves for the title once.
 * Start sets the fade going, Update waits for it and then counts, and JumpScene hands over to a
 * routine that waits for the closing fade before it loads the title.
 */
#include "game/ui/LogoScene.h"

#include "engine/core/Scene.h"
#include "engine/core/Time.h"
#include "game/app/Define.h"
#include "game/platform/AdManager.h"
#include "game/services/SimpleTouchManager.h"
#include "game/ui/FadeManager.h"

namespace snowlark {

void LogoScene::Start() {
  if (AdManager* ads = AdManager::Instance()) {
    ads->LoadBanner();
    ads->ShowBanner();
  }
  // A zero-length fade-out puts the black cover up at once; the fade-in then clears it, so the
  // logo opens out of black.
  if (FadeManager* fade = FadeManager::Instance()) {
    fade->Out(0, engine::Color::Black());
    fade->In(Define::FadeTime);
  }
}

void LogoScene::Update() {
  FadeManager* fade = FadeManager::Instance();
  // The count starts when the opening fade is done, so the limits measure time with the logo
  // uncovered.
  if ((fade && fade->IsOperate()) || _jumpStarted) return;
  _time += engine::Time::DeltaTime();
  if (_time >= JumpAutoTime) {
    JumpScene();
    return;
  }
  SimpleTouchManager* touch = SimpleTouchManager::Instance();
  if (_time >= SkipAcceptTime && touch && touch->IsTrigger()) JumpScene();
}

void LogoScene::JumpScene() {
  // Set before the routine starts, so the next Update returns early and cannot start a second
  // jump.
  _jumpStarted = true;
  if (FadeManager* fade = FadeManager::Instance()) fade->Out(Define::FadeTime, engine::Color::Black());
  StartRoutine(CoJumpScene());
}

engine::Routine LogoScene::CoJumpScene() {
  while (FadeManager::Instance() && FadeManager::Instance()->IsProgress()) co_await engine::EndOfFrame{};
  engine::SceneManager::LoadScene(TITLE_SCENE_NAME, engine::LoadSceneMode::Single);
  if (FadeManager* fade = FadeManager::Instance()) fade->In(Define::FadeTime);
}

}  // namespace snowlark
