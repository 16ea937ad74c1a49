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

#include <cstddef>
#include <cstdint>
#include <new>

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

  // Components start on a cache line of their own: the frame step reads the virtual table
  // pointer and a component's first fields together, so they share one line.
  static constexpr std::size_t ALIGNMENT = 64;
  static void* operator new(std::size_t size) { return ::operator new(size, std::align_val_t{ALIGNMENT}); }
  static void operator delete(void* p) noexcept { ::operator delete(p, std::align_val_t{ALIGNMENT}); }

  SceneObject& GetSceneObject() const { return *_object; }
  Transform& GetTransform() const { return *_transform; }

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
  // The app went to the background (true) or came back (false), told in the first frame after it
  // happened, before that frame's clock moves on: what is paused here does not move in it.
  virtual void OnApplicationPause(bool paused) { (void)paused; }

 protected:
  virtual void Awake() {}
  virtual void OnEnable() {}
  virtual void Start() {}
  // Out of line: the engine's update list holds only components that override it, so the frame
  // step need not guess at this empty one.
  virtual void Update();
  virtual void OnDisable() {}
  virtual void OnDestroy() {}

 private:
  friend class SceneObject;
  friend class Engine;
  friend struct ComponentTraits;
  friend class RoutineScheduler;

  SceneObject* _object = nullptr;
  Transform* _transform = nullptr;  // the object's, kept here so the frame step reaches it at once
  uint64_t _routineGeneration = 0;  // bumped by StopAllRoutines
  uint32_t _updateIndex = 0;        // place in the engine's update list
  // Flags as single bits, so the base stays small and a component's own first fields share
  // the cache line of the base's start.
  bool _enabled : 1 = true;
  bool _awoken : 1 = false;
  bool _started : 1 = false;
  bool _startQueued : 1 = false;
  bool _destroyPending : 1 = false;
  bool _onEnableCalled : 1 = false;  // OnEnable ran without a matching OnDisable yet
  bool _removing : 1 = false;
  bool _hasUpdate : 1 = false;
  bool _hasStart : 1 = false;
};

}  // namespace engine
