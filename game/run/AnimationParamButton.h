// A scene object that works as a button in the 3D world: a new press of the pointer on its
// collider writes one integer parameter on a list of animators, in list order.
#pragma once

#include <string>
#include <vector>

#include "engine/core/Component.h"

namespace engine {
class Animator;
}

namespace snowlark {

class AnimationParamButton : public engine::Component {
 public:
  // Scene data: the animators to drive, the integer parameter's name and the value to write.
  std::vector<engine::Animator*> animator;
  std::string int_name;
  int event_value = 0;

 protected:
  void Update() override;

 private:
  // Whether the pointer's ray from the main camera meets this object's collider bounds.
  bool IsPointerOnCollider() const;

  bool _wasPressed = false;
};

}  // namespace snowlark
