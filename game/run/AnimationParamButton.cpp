/*
 * Turns a click on a 3D object into an animator parameter. Update waits for the frame in which
 * mouse button 0 goes down and only then asks IsPointerOnCollider, which sends a ray through the
 * pointer and tests it against the collider's bounding box, not its exact shape. Objects in front
 * of it are not considered.
 */
#include "game/run/AnimationParamButton.h"

#include <algorithm>
#include <cmath>
#include <limits>

#include "engine/anim/Animator.h"
#include "engine/app/Application.h"
#include "engine/core/BoundingBox.h"
#include "engine/core/SceneObject.h"
#include "engine/input/Input.h"
#include "engine/physics/Collider.h"
#include "engine/render/Camera.h"

namespace snowlark {

namespace {

// Slab test: does the ray origin + t * direction, t >= 0, pass through the box?
bool RayHitsBox(engine::Vector3 origin, engine::Vector3 direction, const engine::BoundingBox& box) {
  const float o[3] = {origin.x, origin.y, origin.z};
  const float d[3] = {direction.x, direction.y, direction.z};
  const engine::Vector3 lo = box.Min(), hi = box.Max();
  const float mins[3] = {lo.x, lo.y, lo.z};
  const float maxs[3] = {hi.x, hi.y, hi.z};
  // Starting at 0 leaves out boxes wholly behind the origin.
  float tNear = 0.0f;
  float tFar = std::numeric_limits<float>::infinity();
  for (int axis = 0; axis < 3; ++axis) {
    // Dividing by zero would give NaN when the origin lies on a face, so position alone decides
    // this axis.
    if (d[axis] == 0.0f) {
      // Parallel to this slab: inside it or never.
      if (o[axis] < mins[axis] || o[axis] > maxs[axis]) return false;
      continue;
    }
    float t0 = (mins[axis] - o[axis]) / d[axis];
    float t1 = (maxs[axis] - o[axis]) / d[axis];
    if (t0 > t1) std::swap(t0, t1);
    tNear = std::max(tNear, t0);
    tFar = std::min(tFar, t1);
    // The ray is in the box only where the intervals of all axes overlap: x over 2 to 4 and y over
    // 5 to 6 give tNear 5 and tFar 4, a miss.
    if (tNear > tFar) return false;
  }
  return true;
}

}  // namespace

void AnimationParamButton::Update() {
  const bool pressed = engine::Input::GetMouseButton(0);
  const bool newPress = pressed && !_wasPressed;
  // Stored before the early return, so a press begun elsewhere and dragged onto the collider is
  // not new.
  _wasPressed = pressed;
  if (!newPress || !IsPointerOnCollider()) return;
  for (engine::Animator* target : animator)
    if (target) target->SetInteger(int_name, event_value);
}

bool AnimationParamButton::IsPointerOnCollider() const {
  const engine::Collider* collider = GetComponent<engine::Collider>();
  const engine::Camera* camera = engine::Camera::Main();
  const float width = static_cast<float>(engine::Screen::Width());
  const float height = static_cast<float>(engine::Screen::Height());
  if (!collider || !collider->Enabled() || !camera || width <= 0 || height <= 0) return false;

  // The pointer in normalised device coordinates, unprojected onto the near and far planes.
  const engine::Vector3 pointer = engine::Input::MousePosition();
  // Maps 0 to width onto -1 to 1: pointer 600 in a width of 800 gives 0.5.
  const float x = pointer.x / width * 2.0f - 1.0f;
  const float y = pointer.y / height * 2.0f - 1.0f;
  const engine::Matrix4x4 toWorld = (camera->ProjectionMatrix() * camera->WorldToCameraMatrix()).Inverse();
  const engine::Vector3 nearPoint = toWorld.MultiplyPoint({x, y, -1.0f});
  const engine::Vector3 farPoint = toWorld.MultiplyPoint({x, y, 1.0f});
  return RayHitsBox(nearPoint, farPoint - nearPoint, collider->Bounds());
}

}  // namespace snowlark
