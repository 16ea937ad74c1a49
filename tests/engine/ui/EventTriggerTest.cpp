// Pointer down and up through an event trigger: a held control such as the run's move button.
#include <gtest/gtest.h>

#include "UiTestKit.h"
#include "engine/ui/Button.h"
#include "engine/ui/EventSystem.h"
#include "engine/ui/EventTrigger.h"

using engine::Vector2;
using engine::ui::EventTriggerType;
using engine::ui::PointerEventData;

namespace {

struct EventTriggerTest : ::testing::Test {
  engine::testing::Harness h;
  std::vector<std::string> log;
  engine::ui::EventTrigger* trigger = nullptr;
  int clicks = 0;

  void SetUp() override {
    h.Boot({});
    auto* canvas = uitest::MakeCanvas("Canvas");
    // The move button: a Button (no click listener of the view) with a trigger beside it.
    auto* image = uitest::MakeImage(*canvas, "Move", uitest::Box(0, 0, 375, 300));
    image->GetSceneObject().AddComponent<engine::ui::Button>()->OnClick().AddListener([this] { ++clicks; });
    trigger = image->GetSceneObject().AddComponent<engine::ui::EventTrigger>();
    trigger->AddListener(EventTriggerType::PointerDown, [this](const PointerEventData& d) {
      log.push_back("down " + std::to_string(static_cast<int>(d.position.x)));
    });
    trigger->AddListener(EventTriggerType::PointerUp, [this](const PointerEventData& d) {
      log.push_back("up " + std::to_string(static_cast<int>(d.position.x)));
    });
  }
};

TEST_F(EventTriggerTest, DownOnPressUpOnReleaseEvenOffTheControl) {
  h.PointerDown({100, 100});
  h.Step(3);  // held: no repeats
  EXPECT_EQ(log, (std::vector<std::string>{"down 100"}));
  h.PointerMove({600, 900});
  h.Step();
  h.PointerUp();
  h.Step();
  EXPECT_EQ(log, (std::vector<std::string>{"down 100", "up 600"}));
  EXPECT_EQ(clicks, 0);  // released elsewhere

  h.Tap({50, 50});
  EXPECT_EQ(log, (std::vector<std::string>{"down 100", "up 600", "down 50", "up 50"}));
  EXPECT_EQ(clicks, 1);
}

TEST_F(EventTriggerTest, APressOffTheControlTriggersNothing) {
  h.Tap({600, 900});
  EXPECT_TRUE(log.empty());
}

TEST_F(EventTriggerTest, ATriggerDisabledDuringThePressMissesTheRelease) {
  h.PointerDown({100, 100});
  h.Step();
  trigger->SetEnabled(false);
  h.PointerUp();
  h.Step();
  EXPECT_EQ(log, (std::vector<std::string>{"down 100"}));
}

}  // namespace
