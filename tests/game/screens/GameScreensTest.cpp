// The whole game drawn by the GL ES renderer offscreen, on phone and tablet screens: logo, title,
// run, pause, options and result are written as pictures and read back, and the pixels are
// checked where the camera and the UI layout put the track, the runner and the buttons.
#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <functional>
#include <memory>
#include <string>

#include "engine/core/Lifetime.h"
#include "engine/core/Time.h"
#include "engine/input/InputState.h"
#include "engine/input/KeyCode.h"
#include "engine/render/Camera.h"
#include "engine/render/DirectionalLight.h"
#include "engine/runtime/Engine.h"
#include "engine/ui/Button.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "game/app/GameEnv.h"
#include "game/app/GameSetup.h"
#include "game/run/Block.h"
#include "game/run/GameScene.h"
#include "game/run/Player.h"
#include "game/scenes/SceneParts.h"
#include "game/scenes/UiBuilder.h"
#include "game/services/SaveData.h"
#include "game/ui/ControlView.h"
#include "game/ui/FadeManager.h"
#include "game/ui/OptionView.h"
#include "game/ui/PauseView.h"
#include "game/ui/ResultView.h"
#include "game/ui/TitleView.h"
#include "tests/game/screens/ScreenPixels.h"

namespace {

using engine::Rect;
using engine::Vector2;
using engine::Vector3;
using gltest::Rgb;
using screentest::Close;
using screentest::ToRgb;
namespace uipalette = snowlark::scenes::uipalette;
namespace palette = snowlark::scenes::palette;

struct ScreenSize {
  int width;
  int height;
  const char* name;
};

const ScreenSize SIZES[] = {
    {750, 1334, "Phone750x1334"},
    {1080, 2340, "Phone1080x2340"},
    {1536, 2048, "Tablet1536x2048"},
};

Rect ScreenRectOf(const engine::Component& part) { return part.GetSceneObject().GetComponent<engine::ui::RectTransform>()->ScreenRect(); }

// What the renderer makes of a colour on a surface facing up under the scene's light (no fog:
// the spots checked are close to the camera).
Rgb LitFacingUp(engine::Color surface) {
  const auto* light = engine::FindFirstObjectByType<engine::DirectionalLight>();
  if (!light) return ToRgb(surface);
  const float facing = std::max(0.0f, -light->Direction().y);
  const engine::Color lc = light->LightColor(), ambient = light->AmbientColor();
  const float k = light->Intensity();
  auto channel = [&](float s, float a, float l) { return std::min(1.0f, s * (a + l * k * facing)); };
  return ToRgb({channel(surface.r, ambient.r, lc.r), channel(surface.g, ambient.g, lc.g), channel(surface.b, ambient.b, lc.b), 1});
}

// The runner's feathers, lit or in shade: a clearly blue, darker colour than the pale sky and snow.
bool LooksLikeFeather(Rgb p) { return p.b > p.r + 40 && p.b > p.g + 25 && p.r < 150; }

class GameScreensTest : public ::testing::TestWithParam<ScreenSize> {
 protected:
  void TearDown() override {
    if (_engine) {
      engine::Time::SetTimeScale(1);
      snowlark::GameEnv::Reset();
    }
    _engine.reset();
    _platform.reset();
  }

  // Starts the game offscreen; `out` stays null when there is no GL ES 3 context (skipped) or the
  // backend failed.
  void StartGame(engine::sdl::SdlPlatform*& out) {
    const ScreenSize size = GetParam();
    SDLTEST_CREATE_OR_SKIP(platform, sdltest::Offscreen(size.width, size.height, _temp.Path()));
    _platform = std::move(platform);
    _engine = std::make_unique<engine::Engine>(*_platform);
    // The game's process-wide state starts afresh, as in a new process (it needs the engine).
    snowlark::GameEnv::Reset();
    snowlark::SaveData::Instance().ResetForNewProcess();
    engine::Time::SetTimeScale(1);
    snowlark::InstallGame(*_engine);
    _engine->SetInputHook([this](engine::InputState& in) { Drive(in); });
    _engine->Boot(snowlark::FirstScenes());
    out = _platform.get();
  }

  // One frame of the finger: a pending tap goes down for a frame and up for a frame; otherwise
  // the finger holds the open screen (the left lane) while `_holdLeft` says so.
  void Drive(engine::InputState& in) {
    if (_releaseBack) {
      in.ReleaseKey(engine::KeyCode::Backspace);
      _releaseBack = false;
    }
    if (_pressBack) {
      in.PressKey(engine::KeyCode::Backspace);
      _pressBack = false;
      _releaseBack = true;
    }
    if (_tapFrames > 0) {
      in.SetPointer(_tapFrames == 2, _tapAt);
      --_tapFrames;
      return;
    }
    const ScreenSize size = GetParam();
    in.SetPointer(_holdLeft, {size.width * 0.5f, size.height * 0.6f});
  }

  void Tap(Vector2 at) {
    _tapAt = at;
    _tapFrames = 2;
    Frames(2);
  }
  void TapOn(const engine::Component& part) { Tap(screentest::Centre(ScreenRectOf(part))); }

  void Frames(int n) {
    for (int i = 0; i < n; ++i) Frame();
  }
  void Frame() {
    if (_beforeFrame) _beforeFrame();
    _engine->Frame();
    ++_frames;
  }
  bool FramesUntil(const std::function<bool()>& done, double seconds) {
    for (int i = 0; i < static_cast<int>(seconds * 60); ++i) {
      if (done()) return true;
      Frame();
    }
    return done();
  }
  // No fade running, and the shown panels' animations done.
  void Settle() {
    FramesUntil([] { return !snowlark::FadeManager::Instance() || !snowlark::FadeManager::Instance()->IsProgress(); }, 3);
    Frames(20);
  }

  // Draws one frame into `name`.png and reads it back.
  gltest::Image Shoot(const std::string& name) {
    const ScreenSize size = GetParam();
    const std::string path = gltest::OutputPath(_temp.Path(), std::string(size.name) + "-" + name + ".png");
    _platform->RequestScreenshot(path);
    Frame();
    gltest::Image image;
    EXPECT_TRUE(_platform->LastScreenshotWritten()) << path;
    EXPECT_TRUE(image.Load(path)) << path;
    EXPECT_EQ(image.width, size.width) << path;
    EXPECT_EQ(image.height, size.height) << path;
    return image;
  }

  snowlark::GameScene* Run() const { return engine::FindFirstObjectByType<snowlark::GameScene>(); }
  bool Running() const {
    snowlark::GameScene* run = Run();
    return run && run->_controlView->IsVisible() && run->_player->IsAlive();
  }

  sdltest::TempDir _temp;
  std::unique_ptr<engine::sdl::SdlPlatform> _platform;
  std::unique_ptr<engine::Engine> _engine;
  std::function<void()> _beforeFrame;
  Vector2 _tapAt{};
  int _tapFrames = 0;
  bool _holdLeft = false;
  bool _pressBack = false;
  bool _releaseBack = false;
  long _frames = 0;
};

TEST_P(GameScreensTest, EveryScreenIsDrawnWithTheTrackTheRunnerAndTheUiWhereTheyBelong) {
  const auto started = std::chrono::steady_clock::now();
  engine::sdl::SdlPlatform* platform = nullptr;
  StartGame(platform);
  if (!platform) return;  // skipped
  ASSERT_TRUE(platform->Renderer().HasFont()) << "the build bakes the text atlas into " << SNOWLARK_ASSETS_DIR;
  const ScreenSize size = GetParam();

  // Logo: out of its opening fade, then a tap moves on as soon as the logo accepts one.
  Frame();
  ASSERT_NE(snowlark::FadeManager::Instance(), nullptr);
  FramesUntil([] { return !snowlark::FadeManager::Instance()->IsProgress(); }, 2);
  const gltest::Image logo = Shoot("logo");
  EXPECT_TRUE(screentest::HasContent(logo)) << "logo";
  const Rgb logoGround = screentest::Commonest(logo);
  EXPECT_TRUE(Close(logoGround, ToRgb(uipalette::Snow), 2)) << "the logo's snow ground, not the black cover of the fade: (" << logoGround.r
                                                             << ", " << logoGround.g << ", " << logoGround.b << ")";
  auto titleShown = [] {
    auto* t = engine::FindFirstObjectByType<snowlark::TitleView>();
    return t && t->IsVisible();
  };
  for (int i = 0; i < 40 && !engine::FindFirstObjectByType<snowlark::TitleView>(); ++i) {
    Tap({size.width * 0.5f, size.height * 0.5f});
    Frames(4);
  }

  // Title: its Start button in the accent colour where the layout puts it.
  ASSERT_TRUE(FramesUntil(titleShown, 4));
  Settle();
  const gltest::Image title = Shoot("title");
  EXPECT_TRUE(screentest::HasContent(title)) << "title";
  auto* titleView = engine::FindFirstObjectByType<snowlark::TitleView>();
  const Rect start = ScreenRectOf(*titleView->_buttonStart);
  EXPECT_GT(screentest::ShareNear(title, screentest::Middle(start, 0.6f), ToRgb(uipalette::Accent), 4), 0.6)
      << "the Start button's face at its rect " << start.x << "," << start.y << " " << start.width << "x" << start.height;
  EXPECT_FALSE(Close(title.At(static_cast<int>(start.x + start.width * 0.5f), static_cast<int>(start.YMax() + 40)), ToRgb(uipalette::Accent), 4))
      << "the accent stops above the button";

  // The run, two seconds after the controls show.
  TapOn(*titleView->_buttonStart);
  ASSERT_TRUE(FramesUntil([&] { return Run() != nullptr; }, 3));
  ASSERT_TRUE(FramesUntil([&] { return Running(); }, 6));
  Frames(120);
  ASSERT_TRUE(Running()) << "nobody touched, and the first snowmen are still ahead";
  snowlark::GameScene* run = Run();
  const engine::Camera* camera = engine::Camera::Main();
  ASSERT_NE(camera, nullptr);
  const gltest::Image running = Shoot("run");
  EXPECT_TRUE(screentest::HasContent(running)) << "run";
  auto toScreen = [&](Vector3 world) {
    const Vector3 v = camera->WorldToViewportPoint(world);
    return Vector2{v.x * static_cast<float>(size.width), v.y * static_cast<float>(size.height)};
  };
  {
    // The snow of the empty lane beside and just ahead of the runner, above the move button.
    const Rect move = ScreenRectOf(*run->_controlView->_moveButton);
    const Vector2 runner = toScreen(run->_player->GetTransform().Position());
    EXPECT_GT(runner.y, move.YMax()) << "the runner's middle shows above the move button";
    const Vector2 nearCorner = toScreen({-0.8f, 0, -0.3f}), farCorner = toScreen({-0.2f, 0, 1.2f});
    const float bottom = std::max(nearCorner.y, move.YMax() + 4);
    const Rect snowArea{nearCorner.x, bottom, farCorner.x - nearCorner.x, farCorner.y - bottom};
    ASSERT_GT(snowArea.width, 0);
    ASSERT_GT(snowArea.height, size.height * 0.03f) << "the lane shows between the move button and the horizon";
    const Rgb snow = LitFacingUp(palette::Snow);
    EXPECT_GT(screentest::ShareNear(running, snowArea, snow, 6), 0.6)
        << "lit snow (" << snow.r << ", " << snow.g << ", " << snow.b << ") in the lower middle";

    // The runner's feathers where the camera puts the runner.
    EXPECT_GT(screentest::ShareOf(running, screentest::Around(runner, size.height * 0.02f), LooksLikeFeather), 0.15)
        << "feather blue around the runner at " << runner.x << "," << runner.y;
    // And not where it is not: the empty left lane at the same depth.
    const Vector3 at = run->_player->GetTransform().Position();
    const Vector2 otherLane = toScreen({-at.x, at.y, at.z});
    EXPECT_LT(screentest::ShareOf(running, screentest::Around(otherLane, size.height * 0.02f), LooksLikeFeather), 0.02)
        << "no runner in the other lane";

    // The UI over the scene: the move button's face where the layout puts it.
    EXPECT_GT(screentest::ShareNear(running, screentest::Middle(move, 0.6f), ToRgb(uipalette::Ice), 4), 0.6)
        << "the move button's colour over the track";
    const Rect pause = ScreenRectOf(*run->_controlView->_pauseButton);
    EXPECT_GT(screentest::ShareNear(running, screentest::Middle(pause, 0.5f), ToRgb(uipalette::Navy), 4), 0.4)
        << "the pause button in its corner";
  }

  // Pause, from the pause button.
  TapOn(*run->_controlView->_pauseButton);
  ASSERT_TRUE(run->_pauseView->IsVisible());
  Settle();
  const gltest::Image paused = Shoot("pause");
  EXPECT_TRUE(screentest::HasContent(paused)) << "pause";
  EXPECT_GT(screentest::ShareNear(paused, screentest::Middle(ScreenRectOf(*run->_pauseView->_buttonBack), 0.6f), ToRgb(uipalette::Accent), 4), 0.6)
      << "the Resume button";

  // Options, from the pause menu.
  TapOn(*run->_pauseView->_buttonOption);
  ASSERT_TRUE(run->_optionView->IsVisible());
  Settle();
  const gltest::Image options = Shoot("options");
  EXPECT_TRUE(screentest::HasContent(options)) << "options";
  EXPECT_GT(screentest::ShareNear(options, screentest::Middle(ScreenRectOf(*run->_optionView->_buttonBack), 0.6f), ToRgb(uipalette::Accent), 4), 0.6)
      << "the options' Back button";

  // Back to the pause menu with the back key, and on with the run.
  _pressBack = true;
  Frames(2);
  ASSERT_TRUE(run->_pauseView->IsVisible());
  Settle();
  TapOn(*run->_pauseView->_buttonBack);
  ASSERT_TRUE(FramesUntil([&] { return Running() && engine::Time::TimeScale() > 0; }, 5));

  // Into the lane of the next snowman: the finger holds for the left lane, lets go for the right.
  _beforeFrame = [&] {
    const snowlark::Block* next = nullptr;
    for (const snowlark::Block* b : run->EnemyList())
      if (b->Position().z > -0.3f && (!next || b->Position().z < next->Position().z)) next = b;
    if (next) _holdLeft = next->Position().x < 0;
  };
  ASSERT_TRUE(FramesUntil([&] { return !run->_player->IsAlive(); }, 30)) << "the runner met a snowman";
  _beforeFrame = nullptr;
  _holdLeft = false;
  ASSERT_TRUE(FramesUntil([&] { return run->_resultView->IsVisible(); }, 4));
  Settle();
  const gltest::Image result = Shoot("result");
  EXPECT_TRUE(screentest::HasContent(result)) << "result";
  const Rect panel = ScreenRectOf(*run->_resultView->_textScore->GetTransform().Parent()->GetSceneObject().GetComponent<engine::ui::RectTransform>());
  EXPECT_GT(screentest::ShareNear(result, screentest::Middle(panel, 0.3f), ToRgb(uipalette::Snow), 4), 0.4) << "the result panel's face at its centre";
  EXPECT_GT(screentest::ShareNear(result, screentest::Middle(ScreenRectOf(*run->_resultView->_buttonRetry), 0.6f), ToRgb(uipalette::Accent), 4), 0.6)
      << "the Retry button";

  const double seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - started).count();
  std::printf("[ screens ] %s: %ld frames in %.1f s (%.1f ms a frame)\n", size.name, _frames, seconds, seconds * 1000.0 / static_cast<double>(_frames));
}

std::string SizeName(const ::testing::TestParamInfo<ScreenSize>& param) { return param.param.name; }

INSTANTIATE_TEST_SUITE_P(Screens, GameScreensTest, ::testing::ValuesIn(SIZES), SizeName);

}  // namespace
