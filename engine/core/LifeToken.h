// A small shared flag that tells weak references whether their target still lives.
// Objects own one; every Ref to the object holds a count on it. Main thread only.
#pragma once

#include <cstdint>

namespace engine {

struct LifeToken {
  uint32_t refs = 1;  // the object's own reference plus one per Ref
  bool alive = true;

  void Retain() { ++refs; }
  void Release() {
    if (--refs == 0) delete this;
  }
};

}  // namespace engine
