// Moves every scenery piece below it once per frame, in hierarchy order.
#pragma once

#include <vector>

#include "engine/core/Component.h"

namespace snowlark {

class ScrollObject;

class ScrollManager : public engine::Component {
 public:
  const std::vector<ScrollObject*>& Objects() const { return _objects; }

 protected:
  void Start() override;
  void Update() override;

 private:
  // Collected once: pieces added later or inactive at the start are not driven.
  std::vector<ScrollObject*> _objects;
};

}  // namespace snowlark
