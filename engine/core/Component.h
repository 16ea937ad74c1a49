// Base of all behaviour attached to scene objects.
//
// Lifecycle, driven by the engine (see engine/runtime/Engine.h for the frame order):
//   Awake      once, when the component exists on an active object (after the scene or template
//              that made it has been built, so references set by scene data are in place)
//   OnEnable   each time it becomes enabled on an active object
//   Start      once, before its first Update
//   Update     every frame while enabled on an active object
//   OnDisable  each time it stops being enabled and active (also before destruction)
//   OnDestroy  once, when the destruction is carried out (only if Awake ran)
#pragma once

#include <cstdint>

#include "engine/core/Object.h"

namespace engine {

class SceneObject;
class Transform;
class Collider;
class Routine;
class Engine;
struct ComponentTraits;

class Component : public Object {
 public:
  Component() = default;
  ~Component() override = default;

  SceneObject& GetSceneObject() const { return *_object; }
  Transform& GetTransform() const;

  bool Enabled() const { return _enabled; }
  void SetEnabled(bool enabled);
  bool IsActiveAndEnabled() const;
  bool IsDestroyPending() const { return _destroyPending; }

  template <class T>
  T* GetComponent() const;

  // Runs the routine's first step at once; later steps follow its waits. The routine ends when
  // this component is destroyed.
  void StartRoutine(Routine routine);
  // Ends every routine this component started.
  void StopAllRoutines();

  // Physics: a trigger contact with another collider began in this frame's physics step.
  virtual void OnTriggerEnter(Collider& other) { (void)other; }

 protected:
  virtual void Awake() {}
  virtual void OnEnable() {}
  virtual void Start() {}
  virtual void Update() {}
  virtual void OnDisable() {}
  virtual void OnDestroy() {}

 private:
  friend class SceneObject;
  friend class Engine;
  friend struct ComponentTraits;
  friend class RoutineScheduler;

  SceneObject* _object = nullptr;
  uint64_t _routineGeneration = 0;  // bumped by StopAllRoutines
  uint32_t _updateIndex = 0;        // place in the engine's update list
  bool _enabled = true;
  bool _awoken = false;
  bool _started = false;
  bool _startQueued = false;
  bool _destroyPending = false;
  bool _onEnableCalled = false;  // OnEnable ran without a matching OnDisable yet
  bool _removing = false;
  bool _hasUpdate = false;
  bool _hasStart = false;
};

}  // namespace engine
