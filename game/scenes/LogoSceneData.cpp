// The logo scene: the maker's mark on snow, and the controller that times it.
#include "engine/core/SceneObject.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "game/scenes/Scenes.h"
#include "game/scenes/UiBuilder.h"
#include "game/ui/LogoScene.h"
#include "game/ui/MasterCanvas.h"

namespace snowlark::scenes {

void BuildLogoScene(engine::Scene&) {
  engine::ui::Canvas* canvas = MakeCanvas("LogoCanvas", 0);
  canvas->GetSceneObject().AddComponent<MasterCanvas>();
  engine::Transform* root = &canvas->GetTransform();

  engine::ui::Image* ground = MakeImage("Background", root, {}, uipalette::Snow);
  ground->GetComponent<engine::ui::RectTransform>()->Stretch();
  ground->SetRaycastTarget(false);

  // "quillmoth": a crescent moon over the name, a short rule, and "GAMES" below, clear of any
  // notch; the snow behind covers the whole screen.
  engine::Transform* mark = &MakeSafeAreaRect("Mark", root)->GetTransform();
  engine::ui::Image* moon = MakeImage("Moon", mark, {CENTER, {0, 170}, {170, 170}}, uipalette::Accent, SPRITE_CIRCLE);
  moon->SetRaycastTarget(false);
  MakeImage("MoonShadow", mark, {CENTER, {38, 200}, {130, 130}}, uipalette::Snow, SPRITE_CIRCLE)->SetRaycastTarget(false);
  MakeLabel("Name", mark, {CENTER, {0, -10}, {700, 140}}, "quillmoth", 112, uipalette::Navy);
  MakeImage("Rule", mark, {CENTER, {0, -95}, {380, 6}}, uipalette::Ice, SPRITE_PILL)->SetRaycastTarget(false);
  MakeLabel("Studio", mark, {CENTER, {0, -150}, {400, 60}}, "GAMES", 40, uipalette::Ice);

  engine::SceneObject::Create("LogoScene")->AddComponent<LogoScene>();
}

}  // namespace snowlark::scenes
