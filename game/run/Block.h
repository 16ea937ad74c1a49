// On every ground tile and obstacle: the handle through which the track places them.
#pragma once

#include "engine/core/Component.h"
#include "engine/core/Math.h"

namespace engine {
class Transform;
}

namespace snowlark {

class Block : public engine::Component {
 public:
  // World position of the tile or obstacle.
  engine::Vector3 Position() const;
  void SetPosition(engine::Vector3 position);

 protected:
  void Awake() override;

 private:
  engine::Transform* _transform = nullptr;
};

}  // namespace snowlark
