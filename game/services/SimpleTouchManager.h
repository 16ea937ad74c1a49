// The one pointer (mouse button 1 or the first finger) as a small per-frame state the scenes
// poll: held, pressed in this sample, released in this sample, position and movement.
// Sampled once per frame by the app's service loop.
#pragma once

#include <cstdint>

#include "engine/core/Math.h"
#include "game/app/SingletonBehaviour.h"

namespace snowlark {

class SimpleTouchManager : public SingletonBehaviour<SimpleTouchManager> {
 public:
  // Takes one sample of the pointer.
  void ManagedUpdate();
  // Drops the flags; position and delta stay.
  void Clear();

  bool IsPush() const { return _bitPush > 0; }
  bool IsTrigger() const { return _bitTrigger > 0; }
  bool IsRelease() const { return _bitRelease > 0; }
  engine::Vector3 Position() const { return _touchPosition; }
  engine::Vector3 PositionDelta() const { return _touchPositionDelta; }

 protected:
  void Awake() override;

 private:
  int32_t _bitPush = 0;
  int32_t _bitTrigger = 0;
  int32_t _bitRelease = 0;
  engine::Vector3 _touchPosition{};
  engine::Vector3 _touchPositionDelta{};
};

}  // namespace snowlark
