#include "game/debug/DebugManager.h"

#include <gtest/gtest.h>

#include <string>

#include "engine/core/Lifetime.h"
#include "engine/core/Time.h"
#include "engine/input/KeyCode.h"
#include "engine/platform/headless/Harness.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "game/app/GameSetup.h"
#include "game/debug/CUICanvas.h"
#include "game/debug/CUILabel.h"
#include "game/debug/CUIPlane.h"
#include "game/debug/DebugMacro.h"

using snowlark::DebugManager;

namespace {

struct DebugManagerTest : ::testing::Test {
  engine::testing::Harness h;
  DebugManager* manager = nullptr;

  // The whole game's service scene: the bootstrap drives the debug manager as it does in play.
  void OpenGame() {
    snowlark::InstallGame(h.GetEngine());
    h.Boot(snowlark::FirstScenes());
    h.Step();
    manager = DebugManager::Instance();
    ASSERT_NE(manager, nullptr);
  }
};

TEST_F(DebugManagerTest, FrameRateAtSixtyReadsSixtyAfterHalfASecond) {
  OpenGame();
  manager->UpdateFpsMonitor();  // the first call closes an interval at once
  for (int i = 0; i < 40; ++i) {
    h.Step();
    manager->UpdateFpsMonitor();
  }
  EXPECT_NEAR(manager->Fps(), 60.0f, 0.05f);
}

TEST(DebugManagerFpsTest, TheFirstCallSetsTheRateFromThatFrame) {
  engine::testing::HarnessOptions o;
  o.fixedDelta = 1.0 / 20.0;
  engine::testing::Harness slow(o);
  snowlark::InstallGame(slow.GetEngine());
  slow.Boot(snowlark::FirstScenes());
  slow.Step();
  DebugManager* m = DebugManager::Instance();
  ASSERT_NE(m, nullptr);
  // In a DEBUG_MODE build the bootstrap has run the monitor already; the figure is the same.
  m->UpdateFpsMonitor();
  EXPECT_NEAR(m->Fps(), 20.0f, 0.01f);
}

TEST_F(DebugManagerTest, AFrameWithoutTimeKeepsTheLastRate) {
  OpenGame();
  for (int i = 0; i < 40; ++i) {
    h.Step();
    manager->UpdateFpsMonitor();
  }
  const float before = manager->Fps();
  engine::Time::SetTimeScale(0);
  for (int i = 0; i < 60; ++i) {
    h.Step();
    manager->UpdateFpsMonitor();
  }
  EXPECT_FLOAT_EQ(manager->Fps(), before);
  EXPECT_TRUE(std::isfinite(manager->Fps()));
  engine::Time::SetTimeScale(1);
}

TEST(DebugManagerMemoryLineTest, MegabytesWithOneDecimalAndTheRatio) {
  struct Case {
    int64_t used, total;
    const char* text;
    float ratio;
  };
  const Case cases[] = {
      {1572864, 3145728, "MONO:1.5/3.0MB", 0.5f},
      {0, 0, "MONO:0.0/0.0MB", 0.0f},           // nothing yet: no division by zero
      {5 << 20, 4 << 20, "MONO:5.0/4.0MB", 1.0f},  // clamped
  };
  for (const Case& c : cases) {
    const DebugManager::MemoryLine line = DebugManager::PrepareMemoryLine("MONO:{0:f1}/{1:f1}MB", c.used, c.total);
    EXPECT_EQ(std::string(line.Text()), c.text);
    EXPECT_EQ(line.length, static_cast<int>(std::string(c.text).size()));
    EXPECT_FLOAT_EQ(line.ratio, c.ratio);
  }
}

DebugManager::MemoryReadings g_readings;
DebugManager::MemoryReadings FakeReadings() { return g_readings; }

TEST_F(DebugManagerTest, HeapFiguresRefreshOnlyWhenTheCountMoves) {
  OpenGame();
  manager->SetMemoryReader(&FakeReadings);
  g_readings = {3, 1 << 20, 2 << 20, 10 << 20, 40 << 20};
  manager->UpdateMemoryMonitor();
  EXPECT_EQ(manager->MonoUsedSize(), 1 << 20);
  EXPECT_EQ(manager->MonoHeapSize(), 2 << 20);
  const float delta = manager->MonoCollectDeltaTime();
  h.Step(10);
  g_readings = {3, 7 << 20, 9 << 20, 20 << 20, 80 << 20};  // same count, other figures
  manager->UpdateMemoryMonitor();
  EXPECT_EQ(manager->MonoUsedSize(), 1 << 20);
  EXPECT_EQ(manager->MonoHeapSize(), 2 << 20);
  EXPECT_FLOAT_EQ(manager->MonoCollectDeltaTime(), delta);
  EXPECT_EQ(std::string(manager->HeapLine().Text()), "HEAP:20.0/80.0MB");  // read afresh every call
  EXPECT_FLOAT_EQ(manager->HeapLine().ratio, 0.25f);
  g_readings.collectionCount = 4;
  manager->UpdateMemoryMonitor();
  EXPECT_EQ(manager->MonoUsedSize(), 7 << 20);
  EXPECT_EQ(std::string(manager->MonoLine().Text()), "MONO:7.0/9.0MB");
  EXPECT_NEAR(manager->MonoCollectDeltaTime(), 10.0f / 60.0f, 1e-3f);
}

// The rate counts frames of real time: at 60 frames a second it reads 60 whether the game runs
// at half speed or double.
TEST_F(DebugManagerTest, TheRateIsOfRealFramesWhateverTheTimeScale) {
  OpenGame();
  for (float scale : {0.5f, 2.0f, 1.0f}) {
    SCOPED_TRACE(scale);
    engine::Time::SetTimeScale(scale);
    for (int i = 0; i < 80; ++i) {
      h.Step();
      manager->UpdateFpsMonitor();
    }
    EXPECT_NEAR(manager->Fps(), 60.0f, 0.05f);
  }
  engine::Time::SetTimeScale(1);
}

// An interval lasts more than half a second: two quarter-second frames make exactly half, and
// the interval stays open for the slow frame after them, whose rate counts in its figure.
TEST(DebugManagerFpsTest, AnIntervalEndsOnlyOnceMoreThanHalfASecondHasPassed) {
  engine::testing::HarnessOptions o;
  o.fixedDelta = 0.25;
  engine::testing::Harness h(o);
  snowlark::InstallGame(h.GetEngine());
  h.Boot(snowlark::FirstScenes());
  h.Step();
  DebugManager* m = DebugManager::Instance();
  ASSERT_NE(m, nullptr);
#ifdef DEBUG_MODE
  // The bootstrap ran the monitor in that frame; from here on the test alone runs it.
  h.PressKey(engine::KeyCode::F3);
  h.Step();
  ASSERT_FALSE(m->IsOverlayShown());
#else
  m->UpdateFpsMonitor();  // the first call, as the bootstrap's would be
#endif
  EXPECT_NEAR(m->Fps(), 4.0f, 1e-4f);
  const double frames[] = {0.25, 0.25, 0.5};  // rates 4, 4 and 2
  for (double seconds : frames) {
    h.Platform().SetFixedDelta(seconds);
    h.Step();
    m->UpdateFpsMonitor();
  }
  EXPECT_NEAR(m->Fps(), 10.0f / 3.0f, 1e-4f);
}

int CountShownLabels(const snowlark::CUICanvas& canvas) {
  int n = 0;
  for (const auto& label : canvas.Labels())
    if (label && label->GetSceneObject().ActiveSelf()) ++n;
  return n;
}

#ifdef DEBUG_MODE

TEST_F(DebugManagerTest, DebugMacroDrawsFormattedTextsOnTheOverlay) {
  OpenGame();
  h.PressKey(engine::KeyCode::F3);  // the monitors off, so only this test draws
  h.Step(3);
  snowlark::CUICanvas* canvas = manager->GetCUICanvas();
  ASSERT_NE(canvas, nullptr);
  DEBUG_DRAW(DrawLabelLine(2, 3, engine::Color{1, 0, 0, 1}, "GC:{0:F1} {1:f1}", 1.26f, 20));
  DEBUG_DRAW(DrawPlane(1, 2, 3, 4, engine::Color{0, 1, 0, 1}));
  h.Step();
  ASSERT_FALSE(canvas->Labels().empty());
  ASSERT_EQ(CountShownLabels(*canvas), 1);
  EXPECT_EQ(canvas->Labels()[0]->GetComponent<engine::ui::Text>()->GetText(), "GC:1.3 20.0");
  const engine::Vector2 at = canvas->Labels()[0]->GetComponent<engine::ui::RectTransform>()->AnchoredPosition();
  EXPECT_FLOAT_EQ(at.x, 22);
  EXPECT_FLOAT_EQ(at.y, -64);
  ASSERT_FALSE(canvas->Planes().empty());
  EXPECT_TRUE(canvas->Planes()[0]->GetSceneObject().ActiveSelf());
}

TEST_F(DebugManagerTest, TheOverlayShowsTheMonitorsAndF3TogglesIt) {
  OpenGame();
  h.Step(40);
  snowlark::CUICanvas* canvas = manager->GetCUICanvas();
  ASSERT_NE(canvas, nullptr);
  ASSERT_EQ(canvas->Labels().size(), 5u);
  EXPECT_EQ(CountShownLabels(*canvas), 5);
  const char* prefixes[] = {"FPS:", "CPU:", "GC:", "MONO:", "HEAP:"};
  for (int i = 0; i < 5; ++i)
    EXPECT_EQ(canvas->Labels()[static_cast<std::size_t>(i)]->GetComponent<engine::ui::Text>()->GetText().rfind(prefixes[i], 0), 0u)
        << prefixes[i];
  EXPECT_EQ(canvas->Labels()[0]->GetComponent<engine::ui::Text>()->GetText(), "FPS:60.0");
  EXPECT_GT(manager->CpuUpdateMs(), 0.0f);  // the engine measures the update once the overlay is on
  h.PressKey(engine::KeyCode::F3);
  h.Step(3);
  EXPECT_FALSE(manager->IsOverlayShown());
  EXPECT_EQ(CountShownLabels(*canvas), 0);
  h.PressKey(engine::KeyCode::F3);
  h.Step(3);
  EXPECT_EQ(CountShownLabels(*canvas), 5);
}

#else

[[maybe_unused]] float Evaluate(int& evaluations) { return static_cast<float>(++evaluations); }

TEST(DebugMacroTest, DrawCallsAndTheirArgumentsVanish) {
  int evaluations = 0;
  DEBUG_DRAW(DrawPlane(Evaluate(evaluations), 0, 1, 1, engine::Color{}));
  DEBUG_DRAW(DrawLabelLine(0, 0, engine::Color{}, "GC:{0:F1}", Evaluate(evaluations)));
  EXPECT_EQ(evaluations, 0);
}

TEST_F(DebugManagerTest, AReleaseBuildDrawsNothingAndMakesNoElement) {
  OpenGame();
  h.Step(120);
  snowlark::CUICanvas* canvas = manager->GetCUICanvas();
  ASSERT_NE(canvas, nullptr);
  EXPECT_TRUE(canvas->Labels().empty());
  EXPECT_TRUE(canvas->Planes().empty());
  EXPECT_EQ(manager->Fps(), 0.0f);  // no monitor ran
  EXPECT_FALSE(h.GetEngine().Timings().enabled);
  EXPECT_FALSE(canvas->GetSceneObject().ActiveSelf());  // its frame step costs nothing either
  h.PressKey(engine::KeyCode::F3);
  h.Step(3);
  EXPECT_TRUE(canvas->Labels().empty());
  EXPECT_EQ(CountShownLabels(*canvas), 0);
}

#endif

}  // namespace
