/*
 * Raises the main camera's orthographic size on screens narrower than the design shape, once, on
 * awake.
 */
#include "game/run/Camera2D.h"

#include "engine/app/Application.h"
#include "engine/render/Camera.h"
#include "game/services/ScreenMonitor.h"

namespace snowlark {

float Camera2D::CalculateOrthographicSize() {
  const float aspect = static_cast<float>(engine::Screen::Width()) / static_cast<float>(engine::Screen::Height());
  // Size grows as aspect shrinks: half the design aspect doubles it. Wider screens would get less,
  // hence the floor.
  float size = ScreenMonitor::DesignOrthographicSize * (1.0f / (aspect / ScreenMonitor::DesignAspectRatio));
  if (size < ScreenMonitor::DesignOrthographicSize) size = ScreenMonitor::DesignOrthographicSize;
  return size;
}

void Camera2D::Awake() {
  if (engine::Camera* camera = engine::Camera::Main()) camera->SetOrthographicSize(CalculateOrthographicSize());
}

}  // namespace snowlark
