// Every screen of the game laid out on the shapes phones and tablets really have (and a few they
// do not): each text's drawn lines and each button inside the screen's safe area, no two buttons
// or texts over each other, and the runner with the lane it moves into clear of the move button
// and the score. The check is the program's own (LayoutCheck), measuring texts with the font the
// game draws them in.
#include <gtest/gtest.h>

#include <fstream>
#include <iterator>
#include <sstream>
#include <string>

#include "engine/runtime/Engine.h"
#include "engine/core/SceneObject.h"
#include "engine/core/Time.h"
#include "engine/render/Camera.h"
#include "engine/render/gl/SdfFont.h"
#include "engine/render/gl/SdfTextMeasure.h"
#include "engine/ui/Button.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/LayoutCheck.h"
#include "engine/ui/Text.h"
#include "engine/ui/UiSystem.h"
#include "game/app/GameEnv.h"
#include "game/app/GameSetup.h"
#include "game/run/GameScene.h"
#include "game/run/Player.h"
#include "game/services/SaveData.h"
#include "game/ui/AboutView.h"
#include "game/ui/ControlView.h"
#include "game/ui/OptionView.h"
#include "game/ui/PauseView.h"
#include "game/ui/ResultView.h"
#include "game/ui/RunControlsLayout.h"
#include "game/ui/StatusView.h"
#include "game/ui/TitleScene.h"
#include "game/ui/TitleView.h"
#include "sdk/ads/standin/AdsWindow.h"
#include "tests/game/platform/PlatformFixture.h"
#include "tests/game/ui/GameTestKit.h"

namespace {

using engine::Rect;

struct Shape {
  int width, height;
  Rect safeArea;  // empty: the whole screen
  float dpi;      // the density the device has: its adverts and system windows are sized by it
  const char* name;
};

// Phones from 16:9 to 21:9, notched ones with their safe areas, tablets, landscape phones, and
// shapes no phone has (a square window, a 32:9 monitor, a tiny window), each at the density such
// a device has (160 for one pixel a dp, 480 for three).
const Shape SHAPES[] = {
    {720, 1280, {}, 320, "Phone720x1280"},
    {750, 1334, {}, 326, "Phone750x1334"},
    {1080, 1920, {}, 480, "Phone1080x1920"},
    {1080, 2340, {}, 420, "Phone1080x2340"},
    {1080, 2400, {}, 420, "Phone1080x2400"},
    {1170, 2532, {0, 102, 1170, 2289}, 480, "Notch1170x2532"},
    {1440, 3200, {}, 560, "Phone1440x3200"},
    {1080, 2520, {}, 420, "Phone1080x2520"},
    {1536, 2048, {}, 320, "Tablet1536x2048"},
    {1668, 2388, {}, 320, "Tablet1668x2388"},
    {2048, 2732, {}, 320, "Tablet2048x2732"},
    {2340, 1080, {}, 420, "Landscape2340x1080"},
    {2532, 1170, {141, 63, 2250, 1107}, 480, "SideNotch2532x1170"},
    {1000, 1000, {}, 160, "Square1000x1000"},
    {3840, 1080, {}, 160, "Wide3840x1080"},
    {200, 200, {}, 160, "Tiny200x200"},
};

// The game's own font, as baked for the renderer (metrics only: no GL needed).
const engine::gl::SdfFont& GameFont() {
  static const engine::gl::SdfFont font = [] {
    engine::gl::SdfFont f;
    std::ifstream in(std::string(SNOWLARK_ASSETS_DIR) + "/Fonts/FontAtlas.json");
    std::string text((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    std::string error;
    EXPECT_TRUE(f.ParseMetrics(text, "Regular", "FontAtlas.json", &error)) << error;
    return f;
  }();
  return font;
}

std::string NameOf(const engine::ui::Graphic* g) {
  if (!g) return "-";
  std::string path = g->GetSceneObject().Name();
  if (const engine::Transform* parent = g->GetSceneObject().GetTransform().Parent()) path = parent->GetSceneObject().Name() + "/" + path;
  return path;
}

Rect ScreenRectOf(const engine::Component& part) { return part.GetSceneObject().GetComponent<engine::ui::RectTransform>()->ScreenRect(); }

bool Overlaps(const Rect& a, const Rect& b) {
  return std::min(a.XMax(), b.XMax()) - std::max(a.x, b.x) > 1 && std::min(a.YMax(), b.YMax()) - std::max(a.y, b.y) > 1;
}

class LayoutShapesTest : public ::testing::TestWithParam<Shape> {
 protected:
  static engine::testing::HarnessOptions Options() {
    engine::testing::HarnessOptions o = gametest::GameOptions();
    o.width = GetParam().width;
    o.height = GetParam().height;
    o.safeArea = GetParam().safeArea;
    o.dpi = GetParam().dpi;
    return o;
  }

  engine::testing::Harness h{Options()};
  engine::gl::SdfTextMeasure measure{GameFont()};

  void SetUp() override {
    gametest::ResetPlatformServices();
    engine::Time::SetTimeScale(1);
    snowlark::InstallGame(h.GetEngine());
    h.GetEngine().Ui().SetTextMeasure(&measure);
  }
  void TearDown() override {
    h.GetEngine().Ui().SetTextMeasure(nullptr);
    engine::Time::SetTimeScale(1);
    gametest::ResetPlatformServices();
  }

  // The screen as it is now, through the program's own check; the adverts that are up (they load
  // on the network's own thread) where they belong, and clear of the texts and buttons of the
  // view in front (`front`; what lies under a menu's shade is not in reach).
  void ExpectTidy(const char* screen, const engine::Component* front = nullptr) {
    ASSERT_TRUE(sdk::ads::standin::AdsNetwork::Instance().WaitIdle());
    h.Step();
    const auto& list = h.GetEngine().Ui().BuildDrawList();
    engine::ui::LayoutCheck check;
    // The game's own canvases, as the program checks them: the stand-in adverts and dialogs above
    // them are the outside packages' windows, placed by those packages.
    check.SetMaxSortOrder(29999);
    const Rect whole{0, 0, static_cast<float>(GetParam().width), static_cast<float>(GetParam().height)};
    const Rect safe = GetParam().safeArea.width > 0 ? GetParam().safeArea : whole;
    if (const engine::Camera* camera = engine::Camera::Main(); camera && Scene() && Scene()->_controlView->IsVisible() && engine::Time::TimeScale() > 0)
      check.KeepClear(snowlark::RunControlsLayout::RunnerOnScreen(*camera, Scene()->_player->GetTransform().Position().x));
    for (bool rectangle : {false, true}) {
      Rect banner;
      if (!sdk::ads::standin::AdsWindow::BannerRect(rectangle, banner)) continue;
      if (front) ExpectClearOf(banner, front->GetTransform(), screen);
      const char* which = rectangle ? "the rectangle banner" : "the banner";
      EXPECT_GE(banner.x, safe.x - 0.5f) << screen << ": " << which << " reaches out of the safe area";
      EXPECT_GE(banner.y, safe.y - 0.5f) << screen << ": " << which << " reaches out of the safe area";
      EXPECT_LE(banner.XMax(), safe.XMax() + 0.5f) << screen << ": " << which << " reaches out of the safe area";
      EXPECT_NEAR(banner.y, safe.y, 0.5f) << screen << ": " << which << " stands off the bottom of the safe area";
      const float dp = GetParam().dpi / 160.0f;
      EXPECT_NEAR(banner.width, (rectangle ? 300 : 320) * dp, 1.0f) << screen << ": " << which << " is not its size in dp";
      EXPECT_NEAR(banner.height, (rectangle ? 250 : 50) * dp, 1.0f) << screen << ": " << which << " is not its size in dp";
      ++_bannersSeen;
    }
    const std::size_t found = check.Check(list, whole, safe, &measure);
    std::ostringstream what;
    for (std::size_t i = 0; i < check.KeptFindings(); ++i) {
      const auto& f = check.FindingAt(i);
      what << "\n  " << NameOf(f.first) << " " << engine::ui::ProblemName(f.problem) << " " << NameOf(f.second) << " at (" << f.bounds.x
           << ", " << f.bounds.y << ", " << f.bounds.width << " x " << f.bounds.height << ")";
    }
    EXPECT_EQ(found, 0u) << screen << ":" << what.str();
    EXPECT_GT(list.Items().size(), 0u) << screen << " draws nothing";
  }

  snowlark::GameScene* Scene() { return gametest::Find<snowlark::GameScene>(); }
  int _bannersSeen = 0;

  // No text or button below `root` over the banner.
  void ExpectClearOf(const Rect& banner, const engine::Transform& root, const char* screen) {
    for (const engine::Transform* child : root.Children()) {
      const engine::SceneObject& object = child->GetSceneObject();
      if (!object.ActiveInHierarchy()) continue;
      const auto* rect = object.GetComponent<engine::ui::RectTransform>();
      const bool part = object.GetComponent<engine::ui::Button>() || object.GetComponent<engine::ui::Text>();
      if (rect && part && Overlaps(rect->ScreenRect(), banner))
        ADD_FAILURE() << screen << ": the banner at (" << banner.x << ", " << banner.y << ", " << banner.width << " x " << banner.height
                      << ") covers " << object.Name();
      ExpectClearOf(banner, *child, screen);
    }
  }

  template <class F>
  bool StepUntil(F done, double seconds) {
    for (int i = 0; i < static_cast<int>(seconds * 60) && !done(); ++i) h.Step();
    return done();
  }

  // Plays a run untouched (the runner keeps to its lane) until the result is up.
  void RunToResult() {
    ASSERT_TRUE(StepUntil([&] { return Scene() && Scene()->_controlView->IsVisible(); }, 6));
    ASSERT_TRUE(StepUntil([&] { return !Scene()->_player->IsAlive(); }, 120)) << "the runner never met a snowman";
    ASSERT_TRUE(StepUntil([&] { return Scene()->_resultView->IsVisible(); }, 3));
    h.StepSeconds(0.6);
  }
};

TEST_P(LayoutShapesTest, LogoAndTitleScreensFit) {
  h.Boot(snowlark::FirstScenes());
  h.StepSeconds(1.0);
  ExpectTidy("logo");

  ASSERT_TRUE(StepUntil([&] { return gametest::Find<snowlark::TitleView>() && gametest::Find<snowlark::TitleView>()->IsVisible(); }, 12));
  h.StepSeconds(1.0);
  auto* title = gametest::Find<snowlark::TitleScene>();
  ASSERT_NE(title, nullptr);
  ExpectTidy("title", title->_titleView);
  gametest::TapOn(h, *title->_titleView->_buttonAbout);
  h.StepSeconds(0.6);
  ExpectTidy("about", title->_aboutView);
  gametest::TapOn(h, *title->_aboutView->_buttonBack);
  h.StepSeconds(0.6);
  gametest::TapOn(h, *title->_titleView->_buttonOption);
  h.StepSeconds(0.6);
  ExpectTidy("options", title->_optionView);
  EXPECT_GT(_bannersSeen, GetParam().width > 200 ? 0 : -1) << "no banner on the title";
}

TEST_P(LayoutShapesTest, RunScreensFitAndLeaveTheRunnerInSight) {
  h.Boot({"GameScene"});
  h.StepSeconds(0.5);
  ExpectTidy("countdown");
  ASSERT_TRUE(StepUntil([&] { return Scene()->_controlView->IsVisible(); }, 6));
  h.StepSeconds(0.4);
  ExpectTidy("run");

  // The runner, in the lane it is in and the one it may move to, is under neither the move
  // button nor the score, on this camera's framing of the track.
  const engine::Camera* camera = engine::Camera::Main();
  ASSERT_NE(camera, nullptr);
  const Rect lanes = snowlark::RunControlsLayout::LanesOnScreen(*camera);
  ASSERT_GT(lanes.width, 0);
  const Rect move = ScreenRectOf(*Scene()->_controlView->_moveButton);
  const Rect score = ScreenRectOf(*Scene()->_statusView->_scoreText);
  EXPECT_FALSE(Overlaps(move, lanes)) << "the move button covers the runner's lanes";
  EXPECT_FALSE(Overlaps(score, lanes)) << "the score covers the runner's lanes";
  EXPECT_GE(move.width, 200.0f * engine::ui::Canvas::ScaleFactor()) << "the move button is too small to hit";

  gametest::TapOn(h, *Scene()->_controlView->_pauseButton);
  h.StepSeconds(0.6);
  ExpectTidy("pause", Scene()->_pauseView);
  EXPECT_GT(_bannersSeen, GetParam().width > 200 ? 0 : -1) << "no rectangle banner on the pause menu";
  gametest::TapOn(h, *Scene()->_pauseView->_buttonOption);
  h.StepSeconds(0.6);
  ExpectTidy("pause options", Scene()->_optionView);
}

TEST_P(LayoutShapesTest, ResultFitsWithAndWithoutARecord) {
  h.Boot({"GameScene"});
  RunToResult();
  ASSERT_TRUE(Scene()->_resultView->_textNewRecord->GetSceneObject().ActiveSelf());
  ExpectTidy("result with a record", Scene()->_resultView);
  Rect rectangle;
  const bool fits = GetParam().width >= 300 * GetParam().dpi / 160 && GetParam().height >= 250 * GetParam().dpi / 160;
  EXPECT_EQ(sdk::ads::standin::AdsWindow::BannerRect(true, rectangle), fits) << "the rectangle banner is up on the result where it fits";

  snowlark::SaveData::Instance().SetHighScore(1000000);
  gametest::TapOn(h, *Scene()->_resultView->_buttonRetry);
  h.StepSeconds(1.5);
  RunToResult();
  ASSERT_FALSE(Scene()->_resultView->_textNewRecord->GetSceneObject().ActiveSelf());
  ExpectTidy("result without a record", Scene()->_resultView);
}

INSTANTIATE_TEST_SUITE_P(Shapes, LayoutShapesTest, ::testing::ValuesIn(SHAPES), [](const auto& p) { return std::string(p.param.name); });

// Landscape screens with a notch on one side: the move button goes beside the track on the side
// with more room (where the thumb rests), covering none of the track.
class MoveButtonSideTest : public LayoutShapesTest {};

const Shape NOTCHED_LANDSCAPES[] = {
    {2340, 1080, {220, 0, 2120, 1080}, 420, "NotchLeft2340x1080"},
    {2340, 1080, {0, 0, 2120, 1080}, 420, "NotchRight2340x1080"},
};

TEST_P(MoveButtonSideTest, BesideTheTrackOnTheSideWithMoreRoom) {
  h.Boot({"GameScene"});
  ASSERT_TRUE(StepUntil([&] { return Scene()->_controlView->IsVisible(); }, 6));
  h.Step();
  const engine::Camera* camera = engine::Camera::Main();
  ASSERT_NE(camera, nullptr);
  const Rect lanes = snowlark::RunControlsLayout::LanesOnScreen(*camera);
  const Rect move = ScreenRectOf(*Scene()->_controlView->_moveButton);
  const Rect safe = GetParam().safeArea;
  const bool rightHasMore = safe.XMax() - lanes.XMax() > lanes.x - safe.x;
  EXPECT_FALSE(Overlaps(move, lanes));
  if (rightHasMore)
    EXPECT_GE(move.x, lanes.XMax()) << "the button is not on the right, where the room is";
  else
    EXPECT_LE(move.XMax(), lanes.x) << "the button is not on the left, where the room is";
  EXPECT_GE(move.x, safe.x - 1);
  EXPECT_LE(move.XMax(), safe.XMax() + 1);
}

INSTANTIATE_TEST_SUITE_P(Notched, MoveButtonSideTest, ::testing::ValuesIn(NOTCHED_LANDSCAPES), [](const auto& p) { return std::string(p.param.name); });

}  // namespace
