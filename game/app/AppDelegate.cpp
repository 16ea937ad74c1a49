#include "game/app/AppDelegate.h"

#include "engine/core/Scene.h"
#include "engine/core/SceneObject.h"
#include "engine/core/Log.h"
#include "engine/core/Time.h"
#include "game/debug/DebugManager.h"
#include "game/platform/AppPluginCode.h"
#include "sdk/android/JavaBridge.h"
#include "game/services/SaveData.h"
#include "game/services/SaveFileRecovery.h"
#include "game/services/ScreenMonitor.h"
#include "game/services/SimpleSoundManager.h"
#include "game/services/SimpleTouchManager.h"
#include "game/ui/FadeManager.h"
#include "game/ui/ViewController.h"
#include "sdk/leaderboard/OnlineLeaderboard.h"

namespace snowlark {

void AppDelegate::RuntimeInitializeApplication() {
  engine::Time::SetVSyncCount(1);
  engine::Time::SetTargetFrameRate(60);
  RuntimeInitialize();
  engine::SceneInfo scene = engine::SceneManager::GetSceneByName(INITIALIZE_SCENE_NAME);
  if (!scene.IsValid() || !scene.IsLoaded())
    engine::SceneManager::LoadScene(INITIALIZE_SCENE_NAME, engine::LoadSceneMode::Additive);
}

void AppDelegate::RuntimeInitialize() {
  try {
    AppPluginCode::SetupFlurryAnalytics();
  } catch (const sdk::android::JavaException& e) {
    // Analytics is the plugin's business; the game plays on without it.
    engine::LogError(std::string("analytics could not start: ") + e.what());
  }
  ScreenMonitor::Init();
}

void AppDelegate::ServiceInitialize() {
  if (DebugManager* debug = DebugManager::Instance()) debug->Init();
  // The save file is read once, here; an unreadable one is kept aside and the game goes on.
  SaveFileRecovery::LoadAtStartup(SaveData::Instance());
  if (SimpleSoundManager* sound = SimpleSoundManager::Instance()) {
    SimpleSoundVolume& volume = sound->Volume();
    volume.SetBgmVolume(static_cast<float>(SaveData::Instance().GetBgmVolume()) * 0.01f);
    volume.SetSeVolume(static_cast<float>(SaveData::Instance().GetSeVolume()) * 0.01f);
  }
}

void AppDelegate::Awake() {
  if (DestroyIfDuplicate()) return;
  ServiceInitialize();
  engine::DontDestroyOnLoad(&GetSceneObject());
}

void AppDelegate::Update() {
  // A service missing from the service scene is skipped.
  ScreenMonitor::ManagedUpdate();
  if (DebugManager* debug = DebugManager::Instance()) debug->ManagedUpdate();
  if (SimpleTouchManager* touch = SimpleTouchManager::Instance()) touch->ManagedUpdate();
  if (SimpleSoundManager* sound = SimpleSoundManager::Instance()) sound->ManagedUpdate();
  if (FadeManager* fade = FadeManager::Instance()) fade->ManagedUpdate();
  ViewController::Instance().ManagedUpdate();
  // Last, and on every scene: the online leaderboard's answers, and its queued runs sent.
  sdk::leaderboard::OnlineLeaderboard::Update();
}

}  // namespace snowlark
