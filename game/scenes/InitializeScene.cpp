// The service scene: the bootstrap and the single-instance services, kept for the whole process.
#include "engine/core/SceneObject.h"
#include "game/app/AppDelegate.h"
#include "game/scenes/Scenes.h"
#include "game/services/SimpleSoundManager.h"
#include "game/services/SimpleTouchManager.h"

namespace snowlark::scenes {

void BuildInitializeScene(engine::Scene&) {
  engine::SceneObject::Create("AppDelegate")->AddComponent<AppDelegate>();
  engine::SceneObject::Create("SimpleTouchManager")->AddComponent<SimpleTouchManager>();
  engine::SceneObject::Create("SimpleSoundManager")->AddComponent<SimpleSoundManager>();
}

}  // namespace snowlark::scenes
