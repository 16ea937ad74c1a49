// A piece of scenery that moves toward the camera with the track and wraps from its near depth
// back to its far depth. Driven by its ScrollManager.
#pragma once

#include "engine/core/Component.h"

namespace engine {
class Transform;
}

namespace snowlark {

class ScrollObject : public engine::Component {
 public:
  void ManagedUpdate();

  // Scene data.
  float _farDepth = 0;
  float _nearDepth = 0;

 protected:
  void Awake() override;

 private:
  engine::Transform* _transform = nullptr;
};

}  // namespace snowlark
