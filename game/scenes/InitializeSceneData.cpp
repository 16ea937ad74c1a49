// The service scene: the bootstrap and the single-instance services, kept for the whole process.
#include "engine/core/SceneObject.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "game/app/AppDelegate.h"
#include "game/scenes/DebugOverlay.h"
#include "game/platform/AdManager.h"
#include "game/scenes/UiBuilder.h"
#include "game/scenes/Scenes.h"
#include "game/services/ReplayLibrary.h"
#include "game/services/SimpleSoundManager.h"
#include "game/services/SaveData.h"
#include "game/services/SimpleTouchManager.h"
#include "game/ui/FadeManager.h"
#include "game/ui/SaveNotice.h"

namespace snowlark::scenes {

namespace {
constexpr int FADE_CANVAS_ORDER = 1000;
// Above the fade: a failed save is told even while the screen changes scene.
constexpr int NOTICE_CANVAS_ORDER = 1100;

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
// The notice of a save that failed: a dark band with two lines of text at the top of the safe
// area, over the title's name or the run's score, off until a save fails.
void BuildSaveNotice() {
  engine::SceneObject* object = engine::SceneObject::Create("SaveNotice");
  auto* notice = object->AddComponent<SaveNotice>();
  engine::ui::Canvas* canvas = MakeCanvas("SaveNoticeCanvas", NOTICE_CANVAS_ORDER, &object->GetTransform());
  canvas->SetIgnoresRaycasts(true);  // the game beneath keeps every touch
  engine::ui::RectTransform* host = MakeSafeAreaRect("SaveNoticeArea", &canvas->GetTransform());
  engine::ui::Image* band = MakeImage("Band", &host->GetTransform(), Place{TOP, {0, -95}, {690, 110}},
                                      engine::Color{0.10f, 0.15f, 0.32f, 0.92f}, SPRITE_ROUNDED_RECT);
  engine::ui::Text* text = MakeLabel("Text", &band->GetTransform(), Place{CENTER, {0, 0}, {650, 96}}, "", 30, uipalette::White);
  notice->_saveData = &SaveData::Instance();
  notice->_panel = &band->GetSceneObject();
  notice->_text = text;
}
}  // namespace

void BuildInitializeScene(engine::Scene& scene) { BuildInitializeScene(scene, RunRequest{}); }

void BuildInitializeScene(engine::Scene&, const RunRequest& firstRun) {
  engine::SceneObject::Create("AppDelegate")->AddComponent<AppDelegate>();
  engine::SceneObject::Create("SimpleTouchManager")->AddComponent<SimpleTouchManager>();
  engine::SceneObject::Create("SimpleSoundManager")->AddComponent<SimpleSoundManager>();
  // The ads facade's two mock objects stand for the banners in the editor only; the game has
  // none, so both stay empty.
  engine::SceneObject::Create("AdManager")->AddComponent<AdManager>();
  engine::SceneObject::Create("ReplayLibrary")->AddComponent<ReplayLibrary>()->RequestRun(firstRun);
  BuildFadeCover();
  BuildSaveNotice();
  BuildDebugOverlay();
}

}  // namespace snowlark::scenes
