// The title scene: the turning bird on snow, the title menu with its about and option panels,
// and the controller that ties them together.
#include "engine/core/SceneObject.h"
#include "engine/render/Camera.h"
#include "engine/render/DirectionalLight.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "game/scenes/BirdModel.h"
#include "game/scenes/OptionPanel.h"
#include "game/scenes/SceneParts.h"
#include "game/scenes/Scenes.h"
#include "game/scenes/UiBuilder.h"
#include "game/ui/BannerClearance.h"
#include "game/ui/AboutView.h"
#include "game/ui/MasterCanvas.h"
#include "game/ui/ReplaysView.h"
#include "game/ui/TitleScene.h"
#include "game/ui/TitleView.h"

namespace snowlark::scenes {

namespace {
constexpr const char* CATEGORY = "Scene-Title";
using engine::Transform;

// The bird stands on a patch of snow in the middle of the screen, between the name and the menu.
engine::SceneObject* BuildTitleWorld() {
  engine::SceneObject* camera = engine::SceneObject::Create("Main Camera");
  camera->GetTransform().SetPosition({0, 1.22f, -4.9f});
  camera->GetTransform().SetEulerAngles({12.0f, 0, 0});
  auto* lens = camera->AddComponent<engine::Camera>();
  lens->SetMain(true);
  lens->SetBackgroundColor({0.74f, 0.86f, 0.97f, 1.0f});

  engine::SceneObject* sun = engine::SceneObject::Create("Directional Light");
  sun->GetTransform().SetEulerAngles({50, -30, 0});
  sun->AddComponent<engine::DirectionalLight>();

  MakePart("Snowfield", nullptr, Meshes::Cylinder(), palette::Snow, {0, -0.05f, 5.0f}, {30.0f, 0.05f, 30.0f});

  engine::SceneObject* model = engine::SceneObject::Create("TitleModel");
  model->GetTransform().SetLocalScale({1.9f, 1.9f, 1.9f});
  BuildBirdModel(&model->GetTransform(), false);
  return model;
}

TitleView* BuildMain(Transform* canvas) {
  engine::ui::RectTransform* host = MakeSafeAreaRect("TitleView", canvas);
  // The title shows the standard banner at the bottom, under its lowest buttons.
  BannerClearance* clearance = MakeBannerClearance(&host->GetTransform(), sdk::ads::AdSize::Banner());
  engine::SceneObject* element = MakeElement("Main", CATEGORY, &clearance->GetTransform(), Fade(0.25f), Fade(0.15f));
  Transform* root = &element->GetTransform();
  MakeLabel("Logo", root, {TOP, {0, -230}, {720, 170}}, "SNOWLARK", 136, uipalette::Navy);
  MakeLabel("Tagline", root, {TOP, {0, -330}, {700, 60}}, "dodge the snowmen", 42, uipalette::Dusk);

  auto* view = host->GetSceneObject().AddComponent<TitleView>();
  view->_textBest = MakeLabel("Best", root, {TOP, {0, -395}, {600, 56}}, "", 40, uipalette::Accent);
  view->_textBest->GetSceneObject().SetActive(false);
  view->_buttonStart = MakeButton("StartButton", root, {BOTTOM, {0, 500}, {480, 130}}, uipalette::Accent, "START", 68);
  view->_buttonOption = MakeButton("OptionButton", root, {BOTTOM, {-122, 345}, {236, 104}}, uipalette::Ice, "OPTION", 42);
  view->_buttonRanking = MakeButton("RankingButton", root, {BOTTOM, {122, 345}, {236, 104}}, uipalette::Ice, "RANKING", 42);
  view->_buttonAbout = MakeButton("AboutButton", root, {BOTTOM, {-122, 210}, {236, 104}}, uipalette::Dusk, "ABOUT", 42);
  view->_buttonReplays = MakeButton("ReplaysButton", root, {BOTTOM, {122, 210}, {236, 104}}, uipalette::Dusk, "REPLAYS", 42);
  // The whole menu moves together, from its name at the top to its lowest button.
  for (Transform* part : root->Children()) clearance->AddContent(part->GetSceneObject().GetComponent<engine::ui::RectTransform>());
  return view;
}

// The last and the best run, each with its replay to watch; the best also to race.
ReplaysView* BuildReplays(Transform* canvas) {
  engine::ui::RectTransform* host = MakeSafeAreaRect("ReplaysView", canvas);
  BannerClearance* clearance = MakeBannerClearance(&host->GetTransform(), sdk::ads::AdSize::Banner());
  engine::SceneObject* element = MakeElement("Replays", CATEGORY, &clearance->GetTransform(), PanelShow(), PanelHide());
  Transform* panel = MakePanel("Panel", &element->GetTransform(), {CENTER, {0, 60}, {620, 680}}, "REPLAYS");
  clearance->AddContent(panel->GetSceneObject().GetComponent<engine::ui::RectTransform>());
  auto* view = host->GetSceneObject().AddComponent<ReplaysView>();
  view->_textLast = MakeLabel("LastRun", panel, {CENTER, {0, 145}, {560, 56}}, "Last run", 42, uipalette::Navy);
  view->_buttonWatchLast = MakeButton("WatchLastButton", panel, {CENTER, {0, 65}, {440, 96}}, uipalette::Ice, "WATCH", 42);
  view->_textBest = MakeLabel("BestRun", panel, {CENTER, {0, -35}, {560, 56}}, "Best run", 42, uipalette::Navy);
  view->_buttonWatchBest = MakeButton("WatchBestButton", panel, {CENTER, {-112, -115}, {216, 96}}, uipalette::Ice, "WATCH", 42);
  view->_buttonRaceBest = MakeButton("RaceBestButton", panel, {CENTER, {112, -115}, {216, 96}}, uipalette::Accent, "RACE", 42);
  view->_buttonBack = MakeButton("BackButton", panel, {CENTER, {0, -250}, {440, 110}}, uipalette::Dusk, "BACK", 52);
  return view;
}

AboutView* BuildAbout(Transform* canvas) {
  engine::ui::RectTransform* host = MakeSafeAreaRect("AboutView", canvas);
  BannerClearance* clearance = MakeBannerClearance(&host->GetTransform(), sdk::ads::AdSize::Banner());
  engine::SceneObject* element = MakeElement("About", CATEGORY, &clearance->GetTransform(), PanelShow(), PanelHide());
  Transform* panel = MakePanel("Panel", &element->GetTransform(), {CENTER, {0, 60}, {620, 800}}, "ABOUT");
  clearance->AddContent(panel->GetSceneObject().GetComponent<engine::ui::RectTransform>());
  MakeLabel("GameName", panel, {CENTER, {0, 190}, {560, 80}}, "SNOWLARK", 64, uipalette::Navy);
  MakeLabel("Maker", panel, {CENTER, {0, 130}, {560, 50}}, "by quillmoth", 36, uipalette::Dusk);

  auto* view = host->GetSceneObject().AddComponent<AboutView>();
  view->_textVersion = MakeLabel("Version", panel, {CENTER, {0, 75}, {560, 50}}, "ver", 36, uipalette::Navy);
  view->_buttonLink = MakeButton("LinkButton", panel, {CENTER, {0, -30}, {440, 100}}, uipalette::Ice, "MAKER'S PAGE", 42);
  view->_buttonPolicy = MakeButton("PolicyButton", panel, {CENTER, {0, -150}, {440, 100}}, uipalette::Ice, "PRIVACY POLICY", 42);
  view->_buttonBack = MakeButton("BackButton", panel, {CENTER, {0, -290}, {440, 110}}, uipalette::Accent, "BACK", 52);
  return view;
}
}  // namespace

void BuildTitleScene(engine::Scene&) {
  engine::SceneObject* model = BuildTitleWorld();

  engine::ui::Canvas* canvas = MakeCanvas("TitleCanvas", 0);
  canvas->GetSceneObject().AddComponent<MasterCanvas>();
  Transform* root = &canvas->GetTransform();
  TitleView* title = BuildMain(root);
  AboutView* about = BuildAbout(root);
  OptionView* option = BuildOptionPanel(root, sdk::ads::AdSize::Banner());
  ReplaysView* replays = BuildReplays(root);

  auto* controller = engine::SceneObject::Create("TitleScene")->AddComponent<TitleScene>();
  controller->_titleView = title;
  controller->_aboutView = about;
  controller->_optionView = option;
  controller->_replaysView = replays;
  controller->_model = model;
}

}  // namespace snowlark::scenes
