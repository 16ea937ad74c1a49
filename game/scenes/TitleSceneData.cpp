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
#include "game/ui/NameView.h"
#include "game/ui/RankingView.h"
#include "game/ui/TitleScene.h"
#include "game/ui/TitleView.h"

namespace snowlark::scenes {

namespace {
// Shared by every element built in this namespace. The option panel is the exception: it has the
// category "Share", since the run scene uses it too.
constexpr const char* CATEGORY = "Scene-Title";
using engine::Transform;

// The bird stands on a patch of snow in the middle of the screen, between the name and the menu.
engine::SceneObject* BuildTitleWorld() {
  engine::SceneObject* camera = engine::SceneObject::Create("Main Camera");
  camera->GetTransform().SetPosition({0, 1.22f, -4.9f});
  // Tilted 12 degrees down, the line of sight drops about 1.04 over the 4.9 units to the model and
  // passes it near height 0.18. Moving the camera or changing the tilt shifts the bird against the
  // menu.
  camera->GetTransform().SetEulerAngles({12.0f, 0, 0});
  auto* lens = camera->AddComponent<engine::Camera>();
  lens->SetMain(true);
  lens->SetBackgroundColor({0.74f, 0.86f, 0.97f, 1.0f});

  engine::SceneObject* sun = engine::SceneObject::Create("Directional Light");
  sun->GetTransform().SetEulerAngles({50, -30, 0});
  sun->AddComponent<engine::DirectionalLight>();

  // Scaled by 30, the 0.5-radius cylinder reaches 15 units around z = 5, from z = -10 to 20, so
  // the snow also lies beneath the camera at z = -4.9.
  MakePart("Snowfield", nullptr, Meshes::Cylinder(), palette::Snow, {0, -0.05f, 5.0f}, {30.0f, 0.05f, 30.0f});

  engine::SceneObject* model = engine::SceneObject::Create("TitleModel");
  // The scale sits on the holder, so the bird's parts keep their own proportions. The controller
  // receives this same holder as its model.
  model->GetTransform().SetLocalScale({1.9f, 1.9f, 1.9f});
  BuildBirdModel(&model->GetTransform(), false);
  return model;
}

// Builds the main menu and fills in its view. Each part must be made under the element before the
// closing loop, which hands the clearance only the children that exist by then; a part added later
// would stay put when the rest moves.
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
  // Empty and switched off at first, so whatever sets the best score must also activate the
  // object.
  view->_textBest->GetSceneObject().SetActive(false);
  view->_buttonStart = MakeButton("StartButton", root, {BOTTOM, {0, 500}, {480, 130}}, uipalette::Accent, "START", 68);
  // Two 236-wide buttons centred 122 either side of the middle leave a gap of 8 and end at -240
  // and 240, flush with the 480-wide start button. The row below repeats these numbers.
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
  // The panel alone is enough here: its labels and buttons are its children and move with it.
  clearance->AddContent(panel->GetSceneObject().GetComponent<engine::ui::RectTransform>());
  auto* view = host->GetSceneObject().AddComponent<ReplaysView>();
  view->_textLast = MakeLabel("LastRun", panel, {CENTER, {0, 145}, {560, 56}}, "Last run", 42, uipalette::Navy);
  view->_buttonWatchLast = MakeButton("WatchLastButton", panel, {CENTER, {0, 65}, {440, 96}}, uipalette::Ice, "WATCH", 42);
  view->_textBest = MakeLabel("BestRun", panel, {CENTER, {0, -35}, {560, 56}}, "Best run", 42, uipalette::Navy);
  // WATCH and RACE together span -220 to 220, the width of the single WATCH button above, with a
  // gap of 8 between them.
  view->_buttonWatchBest = MakeButton("WatchBestButton", panel, {CENTER, {-112, -115}, {216, 96}}, uipalette::Ice, "WATCH", 42);
  view->_buttonRaceBest = MakeButton("RaceBestButton", panel, {CENTER, {112, -115}, {216, 96}}, uipalette::Accent, "RACE", 42);
  view->_buttonBack = MakeButton("BackButton", panel, {CENTER, {0, -250}, {440, 110}}, uipalette::Dusk, "BACK", 52);
  return view;
}

// Builds the about panel. The game's and the maker's names are fixed text and stay out of the
// view, which gets only the version label and the three buttons.
AboutView* BuildAbout(Transform* canvas) {
  engine::ui::RectTransform* host = MakeSafeAreaRect("AboutView", canvas);
  BannerClearance* clearance = MakeBannerClearance(&host->GetTransform(), sdk::ads::AdSize::Banner());
  engine::SceneObject* element = MakeElement("About", CATEGORY, &clearance->GetTransform(), PanelShow(), PanelHide());
  Transform* panel = MakePanel("Panel", &element->GetTransform(), {CENTER, {0, 60}, {620, 800}}, "ABOUT");
  clearance->AddContent(panel->GetSceneObject().GetComponent<engine::ui::RectTransform>());
  MakeLabel("GameName", panel, {CENTER, {0, 190}, {560, 80}}, "SNOWLARK", 64, uipalette::Navy);
  MakeLabel("Maker", panel, {CENTER, {0, 130}, {560, 50}}, "by quillmoth", 36, uipalette::Dusk);

  auto* view = host->GetSceneObject().AddComponent<AboutView>();
  // The text here is only a starting value; the view holds the label so that it can be replaced.
  view->_textVersion = MakeLabel("Version", panel, {CENTER, {0, 75}, {560, 50}}, "ver", 36, uipalette::Navy);
  view->_buttonLink = MakeButton("LinkButton", panel, {CENTER, {0, -30}, {440, 100}}, uipalette::Ice, "MAKER'S PAGE", 42);
  view->_buttonPolicy = MakeButton("PolicyButton", panel, {CENTER, {0, -150}, {440, 100}}, uipalette::Ice, "PRIVACY POLICY", 42);
  view->_buttonBack = MakeButton("BackButton", panel, {CENTER, {0, -290}, {440, 110}}, uipalette::Accent, "BACK", 52);
  return view;
}
// The online boards: three tabs, ten rows of rank, name and distance, the player's own row,
// and a line for what is going on (loading, offline, nobody yet).
RankingView* BuildRanking(Transform* canvas) {
  engine::ui::RectTransform* host = MakeSafeAreaRect("RankingView", canvas);
  engine::SceneObject* element = MakeElement("Ranking", CATEGORY, &host->GetTransform(), PanelShow(), PanelHide());
  // No banner clearance is used for this view. The panel is 1060 high and centred at 20, so in the
  // 1100-high layout it runs from -510 to 550, touching the top and leaving 40 at the bottom.
  // There is no room for it to move up.
  Transform* panel = MakePanel("Panel", &element->GetTransform(), {CENTER, {0, 20}, {700, 1060}}, "RANKING");
  auto* view = host->GetSceneObject().AddComponent<RankingView>();
  // The tabs are 210 wide and 218 apart, which leaves gaps of 8. The first is in the accent colour
  // and the others in ice, so ALL TIME looks chosen when the panel is built.
  view->_buttonAll = MakeButton("AllButton", panel, {CENTER, {-218, 320}, {210, 84}}, uipalette::Accent, "ALL TIME", 34);
  view->_buttonWeek = MakeButton("WeekButton", panel, {CENTER, {0, 320}, {210, 84}}, uipalette::Ice, "WEEK", 34);
  view->_buttonDay = MakeButton("DayButton", panel, {CENTER, {218, 320}, {210, 84}}, uipalette::Ice, "TODAY", 34);
  using engine::ui::TextAlignment;
  for (int i = 0; i < RankingView::ROWS; ++i) {
    // Rows are 50 high and step down by 54. With ten rows the centres run from 225 to 225 - 9 * 54
    // = -261, so the last row ends at -286, 11 above the player's own line. More rows or a larger
    // step would run into that line.
    const float y = 225.0f - 54.0f * static_cast<float>(i);
    // Object names count from 1 while the view's arrays count from 0, so "Row1" is index 0.
    const std::string n = std::to_string(i + 1);
    // The row's face, under its texts: a tap on it chooses the row.
    view->_rowButtons[i] = MakeButton("Row" + n, panel, {CENTER, {0, y}, {640, 50}}, uipalette::Snow, "", 30);
    // Ranks are right-aligned against -240 so that 9 and 10 end at the same edge; names start 20
    // further on, at -220.
    view->_rowRanks[i] = MakeLabel("Rank" + n, panel, {CENTER, {-280, y}, {80, 50}}, "", 34, uipalette::Navy, TextAlignment::MiddleRight);
    view->_rowNames[i] = MakeLabel("Name" + n, panel, {CENTER, {-20, y}, {400, 50}}, "", 34, uipalette::Navy, TextAlignment::MiddleLeft);
    view->_rowScores[i] = MakeLabel("Score" + n, panel, {CENTER, {235, y}, {170, 50}}, "", 34, uipalette::Navy, TextAlignment::MiddleRight);
  }
  // Made after the rows so that it draws over them: its box covers -80 to 120, the middle of the
  // list.
  view->_textStatus = MakeLabel("Status", panel, {CENTER, {0, 20}, {620, 200}}, "", 34, uipalette::Dusk);
  view->_textMine = MakeLabel("Mine", panel, {CENTER, {0, -325}, {640, 56}}, "", 34, uipalette::Accent);
  // Four buttons, 150 wide and 160 apart, span -315 to 315 and leave 35 to each side of the
  // 700-wide panel. A fifth would not fit at this size.
  view->_buttonWatch = MakeButton("WatchButton", panel, {CENTER, {-240, -430}, {150, 96}}, uipalette::Ice, "WATCH", 34);
  view->_buttonRace = MakeButton("RaceButton", panel, {CENTER, {-80, -430}, {150, 96}}, uipalette::Ice, "RACE", 34);
  view->_buttonName = MakeButton("NameButton", panel, {CENTER, {80, -430}, {150, 96}}, uipalette::Ice, "NAME", 34);
  view->_buttonBack = MakeButton("BackButton", panel, {CENTER, {240, -430}, {150, 96}}, uipalette::Accent, "BACK", 34);
  return view;
}

// Builds the panel for the player's name, with its element directly under the host as in the
// ranking. The name label starts empty and is given to the view along with the two buttons; the
// hint is fixed text.
NameView* BuildName(Transform* canvas) {
  engine::ui::RectTransform* host = MakeSafeAreaRect("NameView", canvas);
  engine::SceneObject* element = MakeElement("Name", CATEGORY, &host->GetTransform(), PanelShow(), PanelHide());
  Transform* panel = MakePanel("Panel", &element->GetTransform(), {CENTER, {0, 60}, {620, 660}}, "YOUR NAME");
  MakeLabel("Hint", panel, {CENTER, {0, 120}, {560, 90}}, "Shown beside your runs\non the online boards", 34, uipalette::Dusk);
  auto* view = host->GetSceneObject().AddComponent<NameView>();
  view->_textName = MakeLabel("Name", panel, {CENTER, {0, 15}, {560, 90}}, "", 64, uipalette::Navy);
  view->_buttonAnother = MakeButton("AnotherButton", panel, {CENTER, {0, -105}, {440, 100}}, uipalette::Ice, "ANOTHER", 42);
  view->_buttonOk = MakeButton("OkButton", panel, {CENTER, {0, -230}, {440, 110}}, uipalette::Accent, "OK", 52);
  return view;
}
}  // namespace

// Builds the world, then the canvas and its views, and the controller last, since it needs
// pointers to all of them. The order of the view builders is also the sibling order under the
// canvas: the main menu comes first, so the panels lie over it, and the name panel comes after the
// ranking.
void BuildTitleScene(engine::Scene&) {
  engine::SceneObject* model = BuildTitleWorld();

  engine::ui::Canvas* canvas = MakeCanvas("TitleCanvas", 0);
  canvas->GetSceneObject().AddComponent<MasterCanvas>();
  Transform* root = &canvas->GetTransform();
  TitleView* title = BuildMain(root);
  AboutView* about = BuildAbout(root);
  OptionView* option = BuildOptionPanel(root, sdk::ads::AdSize::Banner());
  ReplaysView* replays = BuildReplays(root);
  RankingView* ranking = BuildRanking(root);
  NameView* name = BuildName(root);

  // The fields are set only after AddComponent returns, so TitleScene's constructor cannot use
  // them.
  auto* controller = engine::SceneObject::Create("TitleScene")->AddComponent<TitleScene>();
  controller->_titleView = title;
  controller->_aboutView = about;
  controller->_optionView = option;
  controller->_replaysView = replays;
  controller->_rankingView = ranking;
  controller->_nameView = name;
  controller->_model = model;
}

}  // namespace snowlark::scenes
