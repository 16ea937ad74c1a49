/*
 * Boots the game on a headless engine and checks that its services start once, outlive scene
 * changes and stay single. The fixture installs the game first, a test then registers scenes of
 * its own, and only after that does it boot and step, because the service scene opens with the
 * first frame and not within Boot. Services are compared by pointer, and delegates are counted
 * over the loaded scenes, so a replaced or doubled one shows up.
 */
#include <gtest/gtest.h>

#include "engine/core/Lifetime.h"
#include "engine/core/Time.h"
#include "engine/platform/headless/Harness.h"
#include "game/app/AppDelegate.h"
#include "game/app/GameSetup.h"
#include "game/services/ScreenMonitor.h"
#include "game/services/SimpleTouchManager.h"

using engine::SceneObject;
using snowlark::AppDelegate;
using snowlark::SimpleTouchManager;

namespace {

// Sits beside a duplicate delegate, to show that the object survives when the duplicate component
// is removed.
struct Marker : engine::Component {};

// Walks the components of every loaded scene, because Instance() returns a single pointer and
// could not reveal a second delegate.
int CountAppDelegates(engine::Engine& e) {
  int n = 0;
  for (const auto& scene : e.LoadedScenes())
    for (const auto& o : scene->Objects())
      for (const auto& c : o->Components())
        if (dynamic_cast<AppDelegate*>(c.get())) ++n;
  return n;
}

struct AppDelegateTest : ::testing::Test {
  engine::testing::Harness h;
  void SetUp() override { snowlark::InstallGame(h.GetEngine()); }
};

TEST_F(AppDelegateTest, StartUpFixesPacingAndOpensTheServiceScene) {
  h.GetEngine().RegisterScene("First", [](engine::Scene&) { SceneObject::Create("first"); });
  h.Boot({"First"});
  // Read before any frame has been stepped: the pacing has to be in place when Boot returns.
  EXPECT_EQ(engine::Time::VSyncCount(), 1);
  EXPECT_EQ(engine::Time::TargetFrameRate(), 60);
  EXPECT_EQ(SimpleTouchManager::Instance(), nullptr);  // the service scene comes with the first frame
  h.Step();
  EXPECT_TRUE(engine::SceneManager::GetSceneByName("First").IsLoaded());
  ASSERT_NE(AppDelegate::Instance(), nullptr);
  ASSERT_NE(SimpleTouchManager::Instance(), nullptr);
  EXPECT_EQ(CountAppDelegates(h.GetEngine()), 1);
}

TEST_F(AppDelegateTest, ServiceSceneAlreadyOpenIsNotLoadedAgain) {
  h.GetEngine().RegisterScene("First", [](engine::Scene&) { SceneObject::Create("first"); });
  // The service scene is already in the boot list, so start-up must notice it; loading it again
  // would bring a second delegate.
  h.Boot({"First", AppDelegate::INITIALIZE_SCENE_NAME});
  h.Step(2);
  EXPECT_EQ(CountAppDelegates(h.GetEngine()), 1);
}

TEST_F(AppDelegateTest, ServicesSurviveSceneChanges) {
  h.GetEngine().RegisterScene("Next", [](engine::Scene&) { SceneObject::Create("next"); });
  h.Boot(snowlark::FirstScenes());
  h.Step();
  AppDelegate* app = AppDelegate::Instance();
  SimpleTouchManager* touch = SimpleTouchManager::Instance();
  engine::SceneManager::LoadScene("Next");
  h.Step(2);
  // The same pointers, not just non-null ones: a service destroyed and built anew would fail here.
  EXPECT_EQ(AppDelegate::Instance(), app);
  EXPECT_EQ(SimpleTouchManager::Instance(), touch);
}

TEST_F(AppDelegateTest, DuplicateInALaterSceneDestroysOnlyItsComponentAndServicesRunOncePerFrame) {
  // The copy's object carries a Marker too. After the load the delegate count is back to 1 while
  // the Marker is still found on "copy", so the component went and its object stayed.
  h.GetEngine().RegisterScene("WithCopy", [](engine::Scene&) {
    SceneObject* o = SceneObject::Create("copy");
    o->AddComponent<AppDelegate>();
    o->AddComponent<Marker>();
  });
  h.Boot(snowlark::FirstScenes());
  h.Step();
  AppDelegate* original = AppDelegate::Instance();
  engine::SceneManager::LoadScene("WithCopy");
  h.Step();
  EXPECT_EQ(AppDelegate::Instance(), original);
  EXPECT_EQ(CountAppDelegates(h.GetEngine()), 1);
  Marker* marker = engine::FindFirstObjectByType<Marker>();
  ASSERT_NE(marker, nullptr);
  EXPECT_EQ(marker->GetSceneObject().Name(), "copy");
  // Sampled once per frame: a press is still reported as a press in its own frame.
  h.PointerDown({1, 1});
  h.Step();
  EXPECT_TRUE(SimpleTouchManager::Instance()->IsTrigger());
}

TEST_F(AppDelegateTest, ScreenIsReadOnceAtStartUp) {
  h.Boot(snowlark::FirstScenes());
  h.Step();
  EXPECT_EQ(snowlark::ScreenMonitor::ScreenSize(), (engine::Vector2{750, 1334}));
  // The platform now reports 1080x1920, but the monitor must keep the 750x1334 it read at
  // start-up.
  engine::ScreenMetrics later;
  later.width = 1080;
  later.height = 1920;
  h.Platform().SetScreen(later);
  h.Step();
  EXPECT_EQ(snowlark::ScreenMonitor::ScreenSize(), (engine::Vector2{750, 1334}));
}

// Asks twice while there is no instance, so that a remembered "none" would show once the component
// exists. After the destruction and a frame, the answer must be none again and not the old
// pointer.
TEST(SingletonTest, InstanceIsNoneUntilOneIsLoadedAndSearchesAgainWhileNone) {
  engine::testing::Harness h;
  h.Boot({});
  EXPECT_EQ(SimpleTouchManager::Instance(), nullptr);
  EXPECT_EQ(SimpleTouchManager::Instance(), nullptr);
  SceneObject* o = SceneObject::Create("touch");
  auto* t = o->AddComponent<SimpleTouchManager>();
  EXPECT_EQ(SimpleTouchManager::Instance(), t);
  engine::Destroy(o);
  h.Step();
  EXPECT_EQ(SimpleTouchManager::Instance(), nullptr);
}

}  // namespace
