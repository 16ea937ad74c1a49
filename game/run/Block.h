// On every ground tile and obstacle: the handle through which the track places them. The track
// moves every tile and snowman each step, so these are inline.
#pragma once

#include "engine/core/Component.h"
#include "engine/core/Math.h"
#include "engine/core/Transform.h"

namespace snowlark {

class Block : public engine::Component {
 public:
  // World position of the tile or obstacle.
  engine::Vector3 Position() const { return GetTransform().Position(); }
  void SetPosition(engine::Vector3 position) { GetTransform().SetPosition(position); }
};

}  // namespace snowlark
