/*
 * Checks how views are shown, hidden and tracked, and which of them gets the back key, with the
 * whole game installed in a headless harness. The fake views write lines such as a.show or b.back
 * into one shared log, so both the views asked and their order can be read from a single list.
 * Tests about the key clear the log after showing their views, which leaves only what the key
 * caused.
 */
#include <gtest/gtest.h>

#include "engine/core/Lifetime.h"
#include "engine/platform/headless/Harness.h"
#include "game/app/GameSetup.h"
#include "game/ui/FadeManager.h"
#include "game/ui/ViewBehaviour.h"
#include "game/ui/ViewController.h"
#include "support/EventLog.h"

using engine::KeyCode;
using engine::SceneObject;
using snowlark::ViewBehaviour;
using snowlark::ViewController;
using testsupport::EventLog;

namespace {

class FakeView : public ViewBehaviour {
 public:
  // Keeps a pointer to the log and does not own it, so the log must outlive the view.
  FakeView(EventLog& log, std::string name, bool takesBack) : _log(&log), _name(std::move(name)), _takesBack(takesBack) {}
  bool OnBackButtonPressed() override {
    _log->Add(_name + ".back");
    return _takesBack;
  }

 protected:
  void OnShow() override { _log->Add(_name + ".show"); }
  void OnHide() override { _log->Add(_name + ".hide"); }

 private:
  EventLog* _log;
  std::string _name;
  bool _takesBack;
};

// Notes the screen fade's coverage as the view's own frame step sees it.
class FadeWatchingView : public ViewBehaviour {
 public:
  // Reads -1 when there is no fade manager.
  void OnVisibleUpdate() override { seen = snowlark::FadeManager::Instance() ? snowlark::FadeManager::Instance()->Ratio() : -1; }
  float seen = -1;

 protected:
  void OnShow() override {}
  void OnHide() override {}
};

struct ViewControllerTest : ::testing::Test {
  // Declared before the harness, and so destroyed after it: views that go down with the harness
  // still have a log to write to.
  EventLog log;
  engine::testing::Harness h;
  FakeView* Make(const std::string& name, bool takesBack) {
    return SceneObject::Create(name)->AddComponent<FakeView>(log, name, takesBack);
  }
  void SetUp() override {
    snowlark::InstallGame(h.GetEngine());
    h.Boot(snowlark::FirstScenes());
    h.Step();
  }
};

// The services step in their order each frame: the fade first, then the views, so that a view
// acts on this frame's fade, never on the last one's.
TEST_F(ViewControllerTest, AViewsFrameStepSeesTheFadeAlreadyAdvancedThatFrame) {
  auto* view = SceneObject::Create("watcher")->AddComponent<FadeWatchingView>();
  view->Show();
  snowlark::FadeManager* fade = snowlark::FadeManager::Instance();
  ASSERT_NE(fade, nullptr);
  fade->Out(0.5f, engine::Color::Black());
  // Counts the frames in which the fade moved. A fade at rest would match in either order and
  // prove nothing; half a second at 60 frames a second moves in about 30 of the 40 frames, well
  // over the 10 asked for.
  int advanced = 0;
  float last = fade->Ratio();
  for (int frame = 0; frame < 40; ++frame) {
    h.Step();
    EXPECT_EQ(view->seen, fade->Ratio()) << "frame " << frame;
    advanced += fade->Ratio() != last ? 1 : 0;
    last = fade->Ratio();
  }
  EXPECT_GE(advanced, 10) << "the fade moved in too few frames to tell the order";
}

TEST_F(ViewControllerTest, ShowAndHideAreOneShot) {
  FakeView* a = Make("a", true);
  // A call that changes nothing returns false and leaves no line in the log, so five calls end in
  // just two events.
  EXPECT_FALSE(a->Hide());
  EXPECT_TRUE(a->Show());
  EXPECT_FALSE(a->Show());
  EXPECT_TRUE(a->IsVisible());
  EXPECT_TRUE(a->Hide());
  EXPECT_EQ(log.events, (std::vector<std::string>{"a.show", "a.hide"}));
}

TEST_F(ViewControllerTest, BackKeyAsksTheMostRecentlyShownFirst) {
  FakeView* a = Make("a", true);
  FakeView* b = Make("b", true);
  a->Show();
  b->Show();
  a->Hide();
  a->Show();  // order is now b, a
  log.Clear();
  h.PressKey(KeyCode::Backspace);
  h.Step();
  // Showing a again moved it to the end of the list, and since it takes the key, b is never asked.
  EXPECT_EQ(log.events, (std::vector<std::string>{"a.back"}));
}

TEST_F(ViewControllerTest, BackKeyWalksDownUntilAViewTakesIt) {
  FakeView* below = Make("below", true);
  FakeView* above = Make("above", false);
  below->Show();
  above->Show();
  log.Clear();
  h.PressKey(KeyCode::Backspace);
  h.Step();
  EXPECT_EQ(log.events, (std::vector<std::string>{"above.back", "below.back"}));
}

TEST_F(ViewControllerTest, HeldKeyDispatchesOnce) {
  Make("a", true)->Show();
  log.Clear();
  // Pressed on the platform itself with no release, so the key stays down through all five frames.
  h.Platform().PressKey(KeyCode::Backspace);
  h.Step(5);
  EXPECT_EQ(log.events.size(), 1u);
}

struct BackKeyCase {
  engine::RuntimePlatform platform;
  KeyCode key;
  bool dispatched;
};

TEST(ViewControllerPlatformTest, BackKeyDependsOnThePlatform) {
  const BackKeyCase cases[] = {
      {engine::RuntimePlatform::Desktop, KeyCode::Backspace, true},
      {engine::RuntimePlatform::Desktop, KeyCode::Escape, false},
      {engine::RuntimePlatform::Android, KeyCode::Escape, true},
      {engine::RuntimePlatform::Android, KeyCode::Backspace, false},
  };
  for (const BackKeyCase& c : cases) {
    // The platform is fixed when a harness is built, so each case starts its own. The log again
    // comes first, to outlive the views.
    EventLog log;
    engine::testing::HarnessOptions options;
    options.platform = c.platform;
    engine::testing::Harness h(options);
    snowlark::InstallGame(h.GetEngine());
    h.Boot(snowlark::FirstScenes());
    h.Step();
    SceneObject::Create("v")->AddComponent<FakeView>(log, "v", true)->Show();
    h.PressKey(c.key);
    h.Step();
    EXPECT_EQ(log.With("v.back").size(), c.dispatched ? 1u : 0u)
        << engine::RuntimePlatformName(c.platform) << " key " << static_cast<int>(c.key);
  }
}

TEST_F(ViewControllerTest, DestroyedViewsLeaveBothLists) {
  FakeView* a = Make("a", true);
  a->Show();
  // The view is destroyed while still shown, with no Hide before it, so destruction alone must
  // take it off both lists by the end of the step.
  engine::Destroy(&a->GetSceneObject());
  h.Step();
  EXPECT_TRUE(ViewController::Instance().VisibleViews().empty());
  EXPECT_TRUE(ViewController::Instance().ManagedViews().empty());
}

}  // namespace
