// Base of a short-lived task: a component on its own scene object with its own per-frame work,
// started and disposed of by a TaskSystem. Derive from it and override the three steps.
#pragma once

#include "engine/core/Component.h"

namespace snowlark {

class TaskSystem;

class TaskObject : public engine::Component {
 public:
  // Running; false once killed.
  bool IsActive() const { return _isActive; }
  // Its scene object came from an ObjectPool and goes back there when disposed of.
  bool IsPool() const { return _isPool; }

  void Init(bool pool);
  // Stops the task (OnStop runs now); the system disposes of it at its next step.
  void Kill();

  virtual void OnStart() {}
  virtual void OnStop() {}
  virtual void OnUpdate() {}

 protected:
  TaskObject() = default;

 private:
  bool _isActive = false;
  bool _isPool = false;
};

}  // namespace snowlark
