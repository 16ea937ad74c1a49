/*
 * Checks how the camera and the screen measurements adapt to screens of different shapes. Each
 * case boots a headless harness at a given pixel size, initialises ScreenMonitor, then puts
 * GameCamera and Camera2D on one camera object and lets a single step apply them. The position and
 * orthographic size are then compared with the case's numbers. Separate tests cover the safe area
 * ratios and the orientation of a square screen.
 */
#include <gtest/gtest.h>

#include "engine/core/SceneObject.h"
#include "engine/platform/headless/Harness.h"
#include "engine/render/Camera.h"
#include "game/run/Camera2D.h"
#include "game/run/GameCamera.h"
#include "game/services/ScreenMonitor.h"

using engine::SceneObject;

namespace {

// The visible size keeps the screen's shape and covers at least 750 x 1334. At 1080 x 2340 the
// width is the limit: 2340 * 750 / 1080 = 1625, and the orthographic size is 1625 / 200, about
// 8.13. At 1536 x 2048 the height is: 1536 * 1334 / 2048 = 1000.5.
struct ScreenCase {
  int width, height;
  float forwardFactor;
  float orthographicSize;
  engine::Vector2 visible;
};

class CameraFitTest : public ::testing::TestWithParam<ScreenCase> {};

engine::testing::HarnessOptions Screen(const ScreenCase& c) {
  engine::testing::HarnessOptions o;
  o.width = c.width;
  o.height = c.height;
  return o;
}

TEST_P(CameraFitTest, CameraFollowsTheScreenShape) {
  const ScreenCase& c = GetParam();
  engine::testing::Harness h(Screen(c));
  h.Boot({});
  snowlark::ScreenMonitor::Init();
  EXPECT_NEAR(snowlark::ScreenMonitor::VisibleSize().x, c.visible.x, 0.5f);
  EXPECT_NEAR(snowlark::ScreenMonitor::VisibleSize().y, c.visible.y, 0.5f);

  SceneObject* o = SceneObject::Create("Main Camera");
  o->GetTransform().SetPosition({0, 3, -4});
  o->GetTransform().SetEulerAngles({30, 0, 0});
  auto* camera = o->AddComponent<engine::Camera>();
  camera->SetMain(true);
  auto* fit = o->AddComponent<snowlark::GameCamera>();
  o->AddComponent<snowlark::Camera2D>();
  // Taken before the step, with the starting position, so the expected place does not depend on
  // what the components do. A factor of -2 means two units back along the view, and 0 leaves the
  // camera at (0, 3, -4).
  engine::Vector3 forward = o->GetTransform().Forward();
  h.Step();
  EXPECT_EQ(fit->ForwardFactor(), c.forwardFactor);
  engine::Vector3 expected = engine::Vector3{0, 3, -4} + forward * c.forwardFactor;
  EXPECT_NEAR(o->GetTransform().Position().y, expected.y, 1e-4f);
  EXPECT_NEAR(o->GetTransform().Position().z, expected.z, 1e-4f);
  EXPECT_NEAR(camera->OrthographicSize(), c.orthographicSize, 0.01f);
}

INSTANTIATE_TEST_SUITE_P(Screens, CameraFitTest,
                         ::testing::Values(ScreenCase{750, 1334, 0, 6.67f, {750, 1334}},
                                           ScreenCase{1080, 1920, 0, 6.67f, {750.375f, 1334}},
                                           ScreenCase{1080, 2340, -2, 8.13f, {750, 1625.0f}},
                                           ScreenCase{1125, 2436, -2, 8.12f, {750, 1624}},
                                           ScreenCase{1536, 2048, 1, 6.67f, {1000.5f, 1334}}),
                         [](const auto& param) {
                           return std::to_string(param.param.width) + "x" + std::to_string(param.param.height);
                         });

TEST(ScreenMonitorTest, RatiosFromTheSafeArea) {
  engine::testing::HarnessOptions o;
  o.width = 1125;
  o.height = 2436;
  // The heights alone make the ratio: 2202 / 2436, about 0.904. The offset of 102 does not enter
  // into it.
  o.safeArea = {0, 102, 1125, 2202};
  engine::testing::Harness h(o);
  h.Boot({});
  snowlark::ScreenMonitor::Init();
  EXPECT_NEAR(snowlark::ScreenMonitor::SafeAreaScreenScaleRatio(), 2202.0f / 2436.0f, 1e-6f);
  EXPECT_NEAR(snowlark::ScreenMonitor::ReferenceScreenScaleRatio(), 1334.0f / 2436.0f, 1e-6f);
  EXPECT_TRUE(snowlark::ScreenMonitor::IsPortrait());
  EXPECT_FALSE(snowlark::ScreenMonitor::IsLandscape());
}

// Equal sides fail both tests, so code must not take "not portrait" to mean landscape.
TEST(ScreenMonitorTest, SquareScreenIsNeitherPortraitNorLandscape) {
  engine::testing::HarnessOptions o;
  o.width = 1000;
  o.height = 1000;
  engine::testing::Harness h(o);
  h.Boot({});
  EXPECT_FALSE(snowlark::ScreenMonitor::IsPortrait());
  EXPECT_FALSE(snowlark::ScreenMonitor::IsLandscape());
}

}  // namespace
