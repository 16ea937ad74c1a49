#include "game/app/AppDelegate.h"

#include "engine/core/Scene.h"
#include "engine/core/SceneObject.h"
#include "engine/core/Time.h"
#include "game/services/ScreenMonitor.h"
#include "game/services/SimpleTouchManager.h"

namespace snowlark {

void AppDelegate::RuntimeInitializeApplication() {
  engine::Time::SetVSyncCount(1);
  engine::Time::SetTargetFrameRate(60);
  RuntimeInitialize();
  engine::SceneInfo scene = engine::SceneManager::GetSceneByName(INITIALIZE_SCENE_NAME);
  if (!scene.IsValid() || !scene.IsLoaded())
    engine::SceneManager::LoadScene(INITIALIZE_SCENE_NAME, engine::LoadSceneMode::Additive);
}

void AppDelegate::RuntimeInitialize() { ScreenMonitor::Init(); }

void AppDelegate::ServiceInitialize() {}

void AppDelegate::Awake() {
  if (DestroyIfDuplicate()) return;
  ServiceInitialize();
  engine::DontDestroyOnLoad(&GetSceneObject());
}

void AppDelegate::Update() {
  // A service missing from the service scene is skipped.
  ScreenMonitor::ManagedUpdate();
  if (SimpleTouchManager* touch = SimpleTouchManager::Instance()) touch->ManagedUpdate();
}

}  // namespace snowlark
