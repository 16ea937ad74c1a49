// Places the in-run move button where it covers neither the runner nor the lane it is about to
// move into, on whatever screen the run is played: below the runner where the screen leaves room
// there (phones, tablets), else beside the track (landscape). The runner's place on screen is
// worked out from the camera, the lanes and the runner's size, so a new screen shape needs no
// new numbers.
//
// While the run's controls are shown it also asks the UI's layout check to keep the runner's
// own rectangle clear, so a text or button drawn over it is counted.
#pragma once

#include "engine/core/Component.h"
#include "engine/core/Math.h"

namespace engine {
class Camera;
class Transform;
namespace ui {
class RectTransform;
}
}  // namespace engine

namespace snowlark {

class ControlView;

class RunControlsLayout : public engine::Component {
 public:
  // The runner's box on screen, in pixels, at lane position x (world units) on the run's main
  // camera; an empty rect without a camera.
  static engine::Rect RunnerOnScreen(const engine::Camera& camera, float x);
  // Both lanes' boxes together: where the runner is and where it may go.
  static engine::Rect LanesOnScreen(const engine::Camera& camera);
  // The move button's rectangle on screen, in pixels, for a screen and safe area (pixels) and
  // the lanes' rectangle: nothing of it over the lanes.
  static engine::Rect MoveButtonRect(const engine::Rect& safeArea, const engine::Rect& lanes, float pixelsPerUnit);

  // Scene data.
  engine::ui::RectTransform* _moveButton = nullptr;
  engine::Transform* _runner = nullptr;
  ControlView* _controlView = nullptr;

 protected:
  void Update() override;

 private:
  void Place(const engine::Camera& camera);

  int _placedWidth = 0;
  int _placedHeight = 0;
};

}  // namespace snowlark
