// Watching and racing drawn by the GL ES renderer offscreen, on two phone shapes: a replay being
// watched (its Replay mark, the speeds, the skip), the end of a watched run, and a race against
// a ghost (the ghost running on ahead of a crashed player, and the ghost fallen where its run
// ended), written as pictures (SNOWLARK_TEST_OUTPUT keeps them) and checked where the layout and
// the camera put each part.
#include <gtest/gtest.h>

#include <functional>
#include <memory>

#include "engine/core/Lifetime.h"
#include "engine/core/Time.h"
#include "engine/input/InputState.h"
#include "engine/render/Camera.h"
#include "engine/runtime/Engine.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "game/app/GameEnv.h"
#include "game/app/GameSetup.h"
#include "game/replay/ReplayVerifier.h"
#include "game/run/Block.h"
#include "game/run/GameScene.h"
#include "game/run/GhostRunner.h"
#include "game/run/Player.h"
#include "game/scenes/UiBuilder.h"
#include "game/services/SaveData.h"
#include "game/services/ReplayLibrary.h"
#include "game/ui/FadeManager.h"
#include "game/ui/GhostView.h"
#include "game/ui/ReplaysView.h"
#include "game/ui/TitleScene.h"
#include "game/ui/TitleView.h"
#include "game/ui/WatchView.h"
#include "tests/game/replay/BotRuns.h"
#include "tests/game/screens/ScreenPixels.h"

namespace {

using engine::Rect;
using engine::Vector2;
using screentest::ToRgb;
using snowlark::GameScene;
using snowlark::ReplayRecord;
using snowlark::RunKind;
namespace uipalette = snowlark::scenes::uipalette;

struct Phone {
  int width, height;
  const char* name;
};

Rect ScreenRectOf(const engine::Component& part) { return part.GetSceneObject().GetComponent<engine::ui::RectTransform>()->ScreenRect(); }

// The ghost: the runner's blue, paled and seen through onto the snow.
bool LooksLikeGhost(gltest::Rgb p) { return p.b > p.r + 25 && p.b > p.g + 8 && p.r > 90 && p.r < 215; }

// A run with nothing held: the runner stays right until a snowman stands there. Played here,
// before this thread runs a game of its own.
std::shared_ptr<const ReplayRecord> StandStillRun(uint64_t seed) {
  ReplayRecord claim;
  claim.seed = seed;
  claim.steps = snowlark::ReplayFormat::MAX_STEPS;
  const snowlark::ReplayCheck played = snowlark::PlayReplay(claim);
  auto run = std::make_shared<ReplayRecord>(claim);
  run->steps = played.steps;
  run->score = played.score;
  run->stateHash = played.stateHash;
  return run;
}

class ReplayScreensTest : public ::testing::TestWithParam<Phone> {
 protected:
  void TearDown() override {
    if (_engine) {
      engine::Time::SetStepSpeed(1);
      snowlark::GameEnv::Reset();
    }
    _engine.reset();
    _platform.reset();
  }

  // The game offscreen, opened straight into `kind` of `record`; false when skipped.
  bool Open(RunKind kind, std::shared_ptr<const ReplayRecord> record) {
    const Phone phone = GetParam();
    std::string error;
    auto platform = engine::sdl::CreateSdlPlatform(sdltest::Offscreen(phone.width, phone.height, _temp.Path()), &error);
    if (!platform && sdltest::IsMissingEnvironment(error)) return false;
    EXPECT_NE(platform, nullptr) << error;
    if (!platform) return false;
    _platform = std::move(platform);
    _engine = std::make_unique<engine::Engine>(*_platform);
    snowlark::GameEnv::Reset();
    snowlark::SaveData::Instance().ResetForNewProcess();
    snowlark::GameLaunch launch;
    launch.firstRun.kind = kind;
    launch.firstRun.record = std::move(record);
    snowlark::InstallGame(*_engine, launch);
    _engine->SetInputHook([this](engine::InputState& in) { Drive(in); });
    _engine->Boot(snowlark::FirstScenes(launch));
    return true;
  }

  // A pending tap goes down for a frame and up for a frame; else the finger holds the open
  // screen while `_holdLeft` says so.
  void Drive(engine::InputState& in) {
    if (_tapFrames > 0) {
      in.SetPointer(_tapFrames == 2, _tapAt);
      --_tapFrames;
      return;
    }
    in.SetPointer(_holdLeft, {GetParam().width * 0.5f, GetParam().height * 0.6f});
  }
  void TapOn(const engine::Component& part) {
    _tapAt = screentest::Centre(ScreenRectOf(part));
    _tapFrames = 2;
    Frames(2);
  }
  void Frames(int n) {
    for (int i = 0; i < n; ++i) Frame();
  }
  void Frame() {
    if (_beforeFrame) _beforeFrame();
    _engine->Frame();
  }
  bool FramesUntil(const std::function<bool()>& done, int frames) {
    for (int i = 0; i < frames && !done(); ++i) Frame();
    return done();
  }
  gltest::Image Shoot(const std::string& name) {
    const std::string path = gltest::OutputPath(_temp.Path(), std::string(GetParam().name) + "-" + name + ".png");
    _platform->RequestScreenshot(path);
    Frame();
    gltest::Image image;
    EXPECT_TRUE(_platform->LastScreenshotWritten()) << path;
    EXPECT_TRUE(image.Load(path)) << path;
    return image;
  }
  GameScene* Run() const { return engine::FindFirstObjectByType<GameScene>(); }
  Vector2 OnScreen(engine::Vector3 world) const {
    const engine::Vector3 v = engine::Camera::Main()->WorldToViewportPoint(world);
    return {v.x * static_cast<float>(GetParam().width), v.y * static_cast<float>(GetParam().height)};
  }
  // The player dodges: holds for the left lane when the nearest snowman ahead is on the right.
  void Dodge() {
    _beforeFrame = [this] {
      const snowlark::Block* next = nullptr;
      for (const snowlark::Block* b : Run()->EnemyList())
        if (b->Position().z > -0.3f && (!next || b->Position().z < next->Position().z)) next = b;
      if (next) _holdLeft = next->Position().x > 0;
    };
  }

  sdltest::TempDir _temp;
  std::unique_ptr<engine::sdl::SdlPlatform> _platform;
  std::unique_ptr<engine::Engine> _engine;
  std::function<void()> _beforeFrame;
  Vector2 _tapAt{};
  int _tapFrames = 0;
  bool _holdLeft = false;
};

TEST_P(ReplayScreensTest, AWatchedReplayShowsItsMarkItsSpeedsAndItsEnd) {
  const std::shared_ptr<const ReplayRecord> record = replaytest::BotRun(21, 1200);
  ASSERT_NE(record, nullptr);
  if (!Open(RunKind::Watch, record)) GTEST_SKIP() << "no offscreen GL ES 3 context here";
  GameScene* run = nullptr;
  ASSERT_TRUE(FramesUntil([&] { return (run = Run()) && run->_watchView->IsVisible(); }, 120));
  // Into the run at 4x, as a person would skim it, then back to 1x for the picture.
  TapOn(*run->_watchView->_buttonSpeed[2]);
  ASSERT_TRUE(FramesUntil([&] { return run->RunSteps() > 400; }, 300));
  TapOn(*run->_watchView->_buttonSpeed[0]);
  Frames(20);
  const gltest::Image watching = Shoot("watch");
  EXPECT_TRUE(screentest::HasContent(watching));
  snowlark::WatchView* watch = run->_watchView;
  EXPECT_GT(screentest::ShareNear(watching, screentest::Middle(ScreenRectOf(*watch->_buttonSpeed[0]), 0.5f), ToRgb(uipalette::Accent), 4), 0.6)
      << "1x lit";
  EXPECT_GT(screentest::ShareNear(watching, screentest::Middle(ScreenRectOf(*watch->_buttonSpeed[1]), 0.5f), ToRgb(uipalette::Ice), 4), 0.6)
      << "2x not";
  EXPECT_GT(screentest::ShareNear(watching, screentest::Middle(ScreenRectOf(*watch->_buttonSkip), 0.5f), ToRgb(uipalette::Dusk), 4), 0.5)
      << "the skip";
  EXPECT_GT(screentest::ShareNear(watching, screentest::Middle(ScreenRectOf(*watch->_buttonLeave), 0.4f), ToRgb(uipalette::Navy), 4), 0.3)
      << "the way out";

  TapOn(*watch->_buttonSkip);
  ASSERT_TRUE(FramesUntil([&] { return watch->IsEnded(); }, 300));
  Frames(30);
  const gltest::Image ended = Shoot("watch-end");
  EXPECT_GT(screentest::ShareNear(ended, screentest::Middle(ScreenRectOf(*watch->_buttonRace), 0.6f), ToRgb(uipalette::Accent), 4), 0.6)
      << "the race button on the end panel";
  EXPECT_EQ(run->StateHash(), record->stateHash);
}

TEST_P(ReplayScreensTest, AGhostThatOutlastsThePlayerRunsOnAheadInItsLane) {
  const std::shared_ptr<const ReplayRecord> ghost = replaytest::BotRun(21, 1800);
  ASSERT_NE(ghost, nullptr);
  if (!Open(RunKind::Race, ghost)) GTEST_SKIP() << "no offscreen GL ES 3 context here";
  GameScene* run = nullptr;
  ASSERT_TRUE(FramesUntil([&] { return (run = Run()) && run->_controlView->IsVisible(); }, 600));
  // Nobody touches: the player stays right and meets the first snowman there; the ghost, which
  // dodged it, runs on. (Four steps a frame until then: the same steps, fewer pictures drawn.)
  engine::Time::SetStepSpeed(4);
  ASSERT_TRUE(FramesUntil([&] { return !run->_player->IsAlive(); }, 60 * 60));
  engine::Time::SetStepSpeed(1);
  Frames(52);  // short of the second before the result comes up
  ASSERT_FALSE(run->_resultView->IsVisible());
  ASSERT_EQ(run->_ghost->CurrentPhase(), snowlark::GhostRunner::Phase::RunningOn);
  const gltest::Image ahead = Shoot("ghost-ahead");
  EXPECT_TRUE(screentest::HasContent(ahead));
  const engine::Vector3 at = run->_ghost->GetTransform().Position();
  EXPECT_GT(at.z, 1.5f) << "ahead down the track";
  const Vector2 ghostOnScreen = OnScreen({at.x, at.y - 0.2f, at.z});
  EXPECT_GT(screentest::ShareOf(ahead, screentest::Around(ghostOnScreen, GetParam().height * 0.012f), LooksLikeGhost), 0.15)
      << "the ghost's pale blue where the camera puts it, " << ghostOnScreen.x << "," << ghostOnScreen.y;
  const std::string line = run->_ghostView->_text->GetText();
  EXPECT_NE(line.find("AHEAD"), std::string::npos) << line;
  EXPECT_GT(screentest::ShareNear(ahead, screentest::Middle(ScreenRectOf(*run->_ghostView->_text), 0.9f), ToRgb(uipalette::White), 10), 0.05)
      << "the ghost's line written on its pill";
}

TEST_P(ReplayScreensTest, AGhostThatCrashesIsShownFallenWhereItsRunEnded) {
  const std::shared_ptr<const ReplayRecord> ghost = StandStillRun(0x5eed0);
  ASSERT_LT(ghost->steps, 3000u);
  if (!Open(RunKind::Race, ghost)) GTEST_SKIP() << "no offscreen GL ES 3 context here";
  GameScene* run = nullptr;
  ASSERT_TRUE(FramesUntil([&] { return (run = Run()) && run->RunSteps() > 0; }, 600));
  Dodge();
  engine::Time::SetStepSpeed(4);  // the same steps, fewer pictures drawn, until the ghost falls
  ASSERT_TRUE(FramesUntil([&] { return run->_ghost->CurrentPhase() == snowlark::GhostRunner::Phase::Crashed; }, 60 * 60));
  engine::Time::SetStepSpeed(1);
  ASSERT_TRUE(run->_player->IsAlive()) << "the player dodged what the ghost met";
  Frames(12);
  const gltest::Image fallen = Shoot("ghost-crashed");
  EXPECT_TRUE(screentest::HasContent(fallen));
  const engine::Vector3 at = run->_ghost->GetTransform().Position();
  EXPECT_LT(at.z, 0.0f) << "left behind by the track";
  EXPECT_GT(screentest::ShareOf(fallen, screentest::Around(OnScreen({at.x, 0.15f, at.z}), GetParam().height * 0.015f), LooksLikeGhost), 0.08)
      << "the fallen ghost in its lane";
  EXPECT_NE(run->_ghostView->_text->GetText().find("PAST THE GHOST"), std::string::npos) << run->_ghostView->_text->GetText();
}

TEST_P(ReplayScreensTest, TheTitlesReplaysPanelOffersTheLastAndTheBestRun) {
  const std::shared_ptr<const ReplayRecord> last = StandStillRun(0x5eed0);
  if (!Open(RunKind::Play, nullptr)) GTEST_SKIP() << "no offscreen GL ES 3 context here";
  ASSERT_TRUE(FramesUntil([] { return engine::FindFirstObjectByType<snowlark::TitleView>() != nullptr; }, 600));
  snowlark::ReplayLibrary::Instance()->KeepRun(last, true);
  auto* title = engine::FindFirstObjectByType<snowlark::TitleScene>();
  ASSERT_TRUE(FramesUntil([&] { return title->_titleView->IsVisible() && !snowlark::FadeManager::Instance()->IsProgress(); }, 600));
  Frames(20);
  TapOn(*title->_titleView->_buttonReplays);
  ASSERT_TRUE(title->_replaysView->IsVisible());
  Frames(30);
  const gltest::Image panel = Shoot("replays");
  EXPECT_TRUE(screentest::HasContent(panel));
  snowlark::ReplaysView* replays = title->_replaysView;
  EXPECT_GT(screentest::ShareNear(panel, screentest::Middle(ScreenRectOf(*replays->_buttonRaceBest), 0.5f), ToRgb(uipalette::Accent), 4), 0.6)
      << "race the best";
  EXPECT_GT(screentest::ShareNear(panel, screentest::Middle(ScreenRectOf(*replays->_buttonWatchLast), 0.5f), ToRgb(uipalette::Ice), 4), 0.6)
      << "watch the last";
}

const Phone PHONES[] = {{750, 1334, "Phone750x1334"}, {1080, 2400, "Phone1080x2400"}};

INSTANTIATE_TEST_SUITE_P(Phones, ReplayScreensTest, ::testing::ValuesIn(PHONES),
                         [](const ::testing::TestParamInfo<Phone>& phone) { return std::string(phone.param.name); });

}  // namespace
