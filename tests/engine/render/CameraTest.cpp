/*
 * Checks how a camera maps world points to clip space, normalised depth and the viewport, how the
 * main camera is picked, and how bad settings are turned away. The fixture boots a headless scene
 * and puts one main camera behind and above the origin; tests use that pose or replace it first.
 * Expected values come from plain geometry, such as the tangent of half the field of view, so they
 * do not depend on the matrix code under test.
 */
#include <gtest/gtest.h>

#include <cmath>

#include "engine/core/SceneObject.h"
#include "engine/platform/headless/Harness.h"
#include "engine/render/Camera.h"

using engine::Camera;
using engine::Vector3;
using engine::Vector4;

namespace {

struct CameraTest : ::testing::Test {
  engine::testing::Harness h;  // a 750 x 1334 portrait screen
  Camera* camera = nullptr;
  void SetUp() override {
    h.Boot({});
    camera = MakeCamera("Main Camera", true);
    // Behind and above the runner, looking down the track.
    camera->GetTransform().SetPosition({0, 3, -6});
    // A positive turn about x tips the view down: forward becomes about (0, -0.34, 0.94), which
    // from height 3 meets the ground near z = 2.2.
    camera->GetTransform().SetEulerAngles({20, 0, 0});
  }
  static Camera* MakeCamera(const char* name, bool main) {
    auto* c = engine::SceneObject::Create(name)->AddComponent<Camera>();
    c->SetMain(main);
    return c;
  }
  Vector4 Clip(Vector3 world) const { return camera->ViewProjectionMatrix() * Vector4(world, 1.0f); }
  // Compares with w instead of dividing by it. Dividing would flip the signs of a point behind the
  // camera, where w is negative, and could make it look visible.
  static bool InsideView(Vector4 clip) {
    return clip.w > 0 && std::fabs(clip.x) <= clip.w && std::fabs(clip.y) <= clip.w && std::fabs(clip.z) <= clip.w;
  }
};

TEST_F(CameraTest, PointsInFrontOfAPerspectiveCameraProjectInsideTheView) {
  struct Case {
    const char* name;
    Vector3 point;
    bool inside;
  };
  // With the default 60 degree field of view the runner is 6.5 along the view axis, where the view
  // reaches 2.1 to either side, so x = 0.5 is inside. The point at x = 40 is 11.4 along it, where
  // the view reaches 3.7.
  const Case cases[] = {
      {"the runner", {0.5f, 0.5f, 0}, true},
      {"the left lane", {-0.5f, 0.5f, 0}, true},
      {"a snowman at the far end", {0.5f, 0.5f, 24}, true},
      {"behind the camera", {0, 3, -10}, false},
      {"far off to the side", {40, 0, 5}, false},
      {"past the far plane", {0, 0, 2000}, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    EXPECT_EQ(InsideView(Clip(c.point)), c.inside);
  }
}

TEST_F(CameraTest, ViewDirectionMapsToTheCentreAndDepthGrowsWithDistance) {
  const Vector3 eye = camera->GetTransform().Position();
  const Vector3 forward = camera->GetTransform().Forward();
  const float nearPlane = camera->NearClipPlane(), farPlane = camera->FarClipPlane();
  // Starts below -1, the depth of the near plane, so that the first comparison can pass.
  float lastDepth = -2;
  for (float d : {nearPlane, 1.0f, 10.0f, 100.0f, farPlane}) {
    const Vector3 ndc = camera->ViewProjectionMatrix().MultiplyPoint(eye + forward * d);
    EXPECT_NEAR(ndc.x, 0, 1e-4f);
    EXPECT_NEAR(ndc.y, 0, 1e-4f);
    EXPECT_GT(ndc.z, lastDepth);
    lastDepth = ndc.z;
    // Viewport z is the distance in world units, unlike the nonlinear depth above. The tolerance
    // grows with d because float error does.
    EXPECT_NEAR(camera->WorldToViewportPoint(eye + forward * d).z, d, 1e-3f * d);
  }
  EXPECT_NEAR(camera->ViewProjectionMatrix().MultiplyPoint(eye + forward * nearPlane).z, -1, 1e-4f);
  EXPECT_NEAR(camera->ViewProjectionMatrix().MultiplyPoint(eye + forward * farPlane).z, 1, 1e-3f);
}

TEST_F(CameraTest, FieldOfViewReachesTheTopEdgeAndAspectTheSide) {
  // With the camera level, world up and right match the screen's axes, so the offsets below can be
  // written in world space.
  camera->GetTransform().SetEulerAngles({0, 0, 0});
  camera->SetFieldOfView(50);
  // The field of view is the full vertical angle, so half of 50 is used: the top edge is 10 *
  // tan(25°) = 4.66 up, and the side 4.66 * 0.562 = 2.62 across.
  const float d = 10, halfHeight = d * std::tan(25.0f * engine::Mathf::Deg2Rad);
  const float aspect = 750.0f / 1334.0f;
  EXPECT_FLOAT_EQ(camera->Aspect(), aspect);
  const Vector3 eye = camera->GetTransform().Position();
  const Vector3 top = camera->WorldToViewportPoint(eye + Vector3{0, halfHeight, d});
  const Vector3 right = camera->WorldToViewportPoint(eye + Vector3{halfHeight * aspect, 0, d});
  EXPECT_NEAR(top.y, 1, 1e-4f);
  EXPECT_NEAR(top.x, 0.5f, 1e-4f);
  EXPECT_NEAR(right.x, 1, 1e-4f);  // +x is to the right on screen
}

TEST_F(CameraTest, OrthographicSizeIsHalfTheVisibleHeightAtAnyDepth) {
  camera->GetTransform().SetPosition({0, 0, -10});
  camera->GetTransform().SetEulerAngles({0, 0, 0});
  camera->SetOrthographic(true);
  camera->SetOrthographicSize(6.67f);
  const float aspect = camera->Aspect();
  for (float d : {1.0f, 10.0f, 500.0f}) {
    SCOPED_TRACE(d);
    const Vector3 top = camera->ViewProjectionMatrix().MultiplyPoint({0, 6.67f, -10 + d});
    const Vector3 corner = camera->ViewProjectionMatrix().MultiplyPoint({-6.67f * aspect, -6.67f, -10 + d});
    EXPECT_NEAR(top.y, 1, 1e-5f);
    EXPECT_NEAR(top.x, 0, 1e-5f);
    EXPECT_NEAR(corner.x, -1, 1e-5f);
    EXPECT_NEAR(corner.y, -1, 1e-5f);
  }
  camera->SetAspect(2);
  // The aspect set by hand replaces the screen's: 6.67 * 2 = 13.34 is now the right edge.
  EXPECT_NEAR(camera->ViewProjectionMatrix().MultiplyPoint({13.34f, 0, 0}).x, 1, 1e-5f);
}

TEST_F(CameraTest, MainIsTheFirstEnabledCameraMarkedMain) {
  Camera* ui = MakeCamera("UI Camera", false);
  Camera* second = MakeCamera("Second Main", true);
  EXPECT_EQ(Camera::Main(), camera);
  camera->SetEnabled(false);
  EXPECT_EQ(Camera::Main(), second);
  second->GetSceneObject().SetActive(false);
  EXPECT_EQ(Camera::Main(), nullptr);  // the unmarked camera never counts
  // The order matters: the second camera comes back before the first is enabled, which puts it
  // ahead although it was created later.
  second->GetSceneObject().SetActive(true);
  camera->SetEnabled(true);
  EXPECT_EQ(Camera::Main(), second);  // a camera enabled again queues behind those enabled before
  (void)ui;
}

TEST_F(CameraTest, OutOfRangeSettingsAreRefused) {
  testing::internal::CaptureStderr();
  // At 0 and at 180 degrees the tangent of the half angle is zero or unbounded, so neither end of
  // the range gives a usable projection.
  camera->SetFieldOfView(0);
  camera->SetFieldOfView(180);
  camera->SetClipPlanes(0, 10);
  camera->SetClipPlanes(5, 1);
  camera->SetOrthographicSize(-1);
  const std::string err = testing::internal::GetCapturedStderr();
  // The fixture sets none of these, so the values are the defaults: a refused call leaves the old
  // value and does not clamp.
  EXPECT_EQ(camera->FieldOfView(), 60);
  EXPECT_FLOAT_EQ(camera->NearClipPlane(), 0.3f);
  EXPECT_EQ(camera->FarClipPlane(), 1000);
  EXPECT_EQ(camera->OrthographicSize(), 5);
  EXPECT_NE(err.find("\"Main Camera\""), std::string::npos);
}

}  // namespace
