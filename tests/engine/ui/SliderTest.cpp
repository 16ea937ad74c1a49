// Sliders under the pointer: a press jumps, a drag follows the pointer's x, changes are reported.
#include <gtest/gtest.h>

#include "UiTestKit.h"
#include "engine/ui/EventSystem.h"
#include "engine/ui/Slider.h"

using engine::Vector2;
using engine::ui::Slider;

namespace {

struct SliderScreen {
  int width, height;
};

// The slider spans canvas x 100..500 at y 600..640; on screen that is times height / 1334.
class SliderTest : public ::testing::TestWithParam<SliderScreen> {
 protected:
  SliderTest() : h(uitest::Screen(GetParam().width, GetParam().height)) {}

  void SetUp() override {
    h.Boot({});
    auto* canvas = uitest::MakeCanvas("Canvas");
    auto* background = uitest::MakeImage(*canvas, "Track", uitest::Box(100, 600, 400, 40));
    slider = background->GetSceneObject().AddComponent<Slider>();
    // The handle: a child image whose anchors the slider moves.
    handle = uitest::MakeRect(*background, "Handle", {{0, 0}, {0, 1}, {-15, -5}, {15, 5}});
    handle->GetSceneObject().AddComponent<engine::ui::Image>();
    slider->SetHandleRect(handle);
    slider->OnValueChanged().AddListener([this](float v) { changes.push_back(v); });
    k = static_cast<float>(GetParam().height) / 1334.0f;
  }

  // A point on screen at canvas x, on the slider's height.
  Vector2 At(float canvasX) const { return {canvasX * k, 620 * k}; }

  engine::testing::Harness h;
  Slider* slider = nullptr;
  engine::ui::RectTransform* handle = nullptr;
  std::vector<float> changes;
  float k = 1;
};

TEST_P(SliderTest, PressJumpsAndDragFollowsThePointerX) {
  h.PointerDown(At(200));  // a quarter across
  h.Step();
  EXPECT_NEAR(slider->Value(), 0.25f, 1e-4f);
  struct Move {
    float canvasX;
    float expected;
  };
  for (Move m : {Move{400, 0.75f}, Move{650, 1.0f}, Move{20, 0.0f}, Move{300, 0.5f}}) {
    h.PointerMove(At(m.canvasX));
    h.Step();
    EXPECT_NEAR(slider->Value(), m.expected, 1e-4f) << m.canvasX;
  }
  h.PointerUp();
  h.Step();
  ASSERT_EQ(changes.size(), 5u);
  const float expected[] = {0.25f, 0.75f, 1.0f, 0.0f, 0.5f};
  for (int i = 0; i < 5; ++i) EXPECT_NEAR(changes[i], expected[i], 1e-4f);
  // The handle follows the value.
  EXPECT_NEAR(handle->AnchorMin().x, 0.5f, 1e-4f);
  EXPECT_NEAR(handle->AnchorMax().x, 0.5f, 1e-4f);

  // After the release, moving the pointer changes nothing.
  h.PointerMove(At(450));
  h.Step();
  EXPECT_NEAR(slider->Value(), 0.5f, 1e-4f);
}

TEST_P(SliderTest, APressOnTheHandleAlsoSetsTheValueAndAPressOffTheSliderDoesNot) {
  slider->SetValueWithoutNotify(0.5f);
  // The handle now sits in the middle; pressing its right edge moves the value a little.
  h.PointerDown(At(310));
  h.Step();
  EXPECT_NEAR(slider->Value(), 0.525f, 1e-4f);
  h.PointerUp();
  h.Step();

  // A drag that began off the slider does not move it when it crosses the slider.
  h.PointerDown({At(300).x, 900 * k});
  h.Step();
  h.PointerMove(At(100));
  h.Step();
  h.PointerUp();
  h.Step();
  EXPECT_NEAR(slider->Value(), 0.525f, 1e-4f);
  EXPECT_EQ(changes.size(), 1u);
}

TEST_P(SliderTest, SetValueClampsAndReportsOnlyRealChanges) {
  slider->SetValue(0.579f);
  slider->SetValue(0.579f);
  slider->SetValue(2.0f);
  slider->SetValue(-1.0f);
  slider->SetValueWithoutNotify(0.3f);
  ASSERT_EQ(changes.size(), 3u);
  EXPECT_FLOAT_EQ(changes[0], 0.579f);
  EXPECT_FLOAT_EQ(changes[1], 1.0f);
  EXPECT_FLOAT_EQ(changes[2], 0.0f);
  EXPECT_FLOAT_EQ(slider->Value(), 0.3f);
}

TEST_P(SliderTest, ANonInteractableSliderStaysPut) {
  slider->SetInteractable(false);
  h.PointerDown(At(400));
  h.Step();
  h.PointerMove(At(200));
  h.Step();
  h.PointerUp();
  h.Step();
  EXPECT_EQ(slider->Value(), 0.0f);
  EXPECT_TRUE(changes.empty());
}

INSTANTIATE_TEST_SUITE_P(Screens, SliderTest, ::testing::Values(SliderScreen{750, 1334}, SliderScreen{1080, 2340}),
                         [](const auto& param) { return std::to_string(param.param.width) + "x" + std::to_string(param.param.height); });

}  // namespace
