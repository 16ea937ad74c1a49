// The service scene: the bootstrap and the single-instance services, kept for the whole process.
#include "engine/core/SceneObject.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "game/app/AppDelegate.h"
#include "game/scenes/DebugOverlay.h"
#include "game/platform/AdManager.h"
#include "game/scenes/UiBuilder.h"
#include "game/scenes/Scenes.h"
#include "game/services/ReplayLibrary.h"
#include "game/services/SimpleSoundManager.h"
#include "game/services/SimpleTouchManager.h"
#include "game/ui/FadeManager.h"

namespace snowlark::scenes {

namespace {
constexpr int FADE_CANVAS_ORDER = 1000;

// The fade manager and its cover: a full-screen image on a canvas above every other, which also
// keeps touches off the UI below while a scene change runs. Off until the first fade.
void BuildFadeCover() {
  engine::SceneObject* object = engine::SceneObject::Create("FadeManager");
  auto* fade = object->AddComponent<FadeManager>();
  engine::ui::Canvas* canvas = MakeCanvas("FadeCanvas", FADE_CANVAS_ORDER, &object->GetTransform());
  engine::ui::RectTransform* surface = MakeFullRect("Surface", &canvas->GetTransform());
  auto* image = surface->GetSceneObject().AddComponent<engine::ui::Image>();
  image->SetColor(engine::Color::Clear());
  surface->GetSceneObject().SetActive(false);
  fade->_surfaceImage = image;
}
}  // namespace

void BuildInitializeScene(engine::Scene&) {
  engine::SceneObject::Create("AppDelegate")->AddComponent<AppDelegate>();
  engine::SceneObject::Create("SimpleTouchManager")->AddComponent<SimpleTouchManager>();
  engine::SceneObject::Create("SimpleSoundManager")->AddComponent<SimpleSoundManager>();
  // The ads facade's two mock objects stand for the banners in the editor only; the game has
  // none, so both stay empty.
  engine::SceneObject::Create("AdManager")->AddComponent<AdManager>();
  engine::SceneObject::Create("ReplayLibrary")->AddComponent<ReplayLibrary>();
  BuildFadeCover();
  BuildDebugOverlay();
}

}  // namespace snowlark::scenes
