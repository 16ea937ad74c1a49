/*
 * Shifts the main camera once at start, by a factor chosen from the screen's aspect relative to
 * the design's; without a main camera nothing changes.
 */
#include "game/run/GameCamera.h"

#include "engine/app/Application.h"
#include "engine/core/Transform.h"
#include "engine/render/Camera.h"
#include "game/services/ScreenMonitor.h"

namespace snowlark {

void GameCamera::Start() {
  engine::Camera* camera = engine::Camera::Main();
  if (!camera) return;
  // Stored first, because CalcAspectPosition adds its offset to it.
  _defaultPosition = camera->GetTransform().Position();
  camera->GetTransform().SetPosition(CalcAspectPosition());
}

engine::Vector3 GameCamera::CalcAspectPosition() {
  const float screen = static_cast<float>(engine::Screen::Width()) / static_cast<float>(engine::Screen::Height());
  const float design = ScreenMonitor::DesignResolution.x / ScreenMonitor::DesignResolution.y;
  const float r = screen / design;
  // A ratio of exactly 1.05 keeps the scene position, like the shapes just below it.
  if (r < 1.0f)
    _forwardFactor = -2.0f;
  else if (r > 1.05f)
    _forwardFactor = 1.0f;
  else
    _forwardFactor = 0.0f;
  // A negative factor backs away along the view, a positive one moves in.
  return _defaultPosition + GetTransform().Forward() * _forwardFactor;
}

}  // namespace snowlark
