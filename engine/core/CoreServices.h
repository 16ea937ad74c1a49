// What the core's objects, scenes, routines, time and random draws need of the running engine.
// The engine (engine/runtime/Engine.h) implements it; the core knows nothing above itself.
#pragma once

#include <cassert>
#include <memory>
#include <string>
#include <vector>

#include "engine/core/Scene.h"

namespace engine {

class Clock;
class Component;
class RandomSource;
class RoutineScheduler;
class SceneObject;

class CoreServices {
 public:
  CoreServices(const CoreServices&) = delete;
  CoreServices& operator=(const CoreServices&) = delete;

  // The services of the engine that is running now on this thread. A global because the static
  // facades (Time, Random, SceneManager, Destroy, SceneObject::Create) are called from
  // components without any handle to pass; exactly one engine runs at a time on a thread.
  static CoreServices& Current();
  static bool HasCurrent();
  // The running engine's clock, read without a virtual call: frame steps ask for the frame time
  // many times a frame.
  static Clock& CurrentClock() {
    assert(s_running && "no engine is running");
    return *s_running->_clock;
  }

  virtual Clock& GetClock() = 0;
  virtual RandomSource& GetRandom() = 0;
  virtual RoutineScheduler& Routines() = 0;
  // Seconds of wall-clock time since the program started, unscaled and unpaused.
  virtual double RealTimeSinceStartup() const = 0;

  virtual bool LoadScene(const std::string& name, LoadSceneMode mode) = 0;
  virtual SceneInfo GetSceneByName(const std::string& name) const = 0;
  virtual const std::vector<std::unique_ptr<Scene>>& LoadedScenes() const = 0;
  // Where objects created without a parent go.
  virtual Scene& CreationScene() = 0;

  virtual void Destroy(SceneObject& object) = 0;
  virtual void Destroy(Component& component) = 0;
  virtual void DontDestroyOnLoad(SceneObject& object) = 0;
  virtual void BeginConstruction() = 0;
  virtual void EndConstruction() = 0;

 protected:
  explicit CoreServices(Clock& clock);
  virtual ~CoreServices();
  void MakeCurrent();

 private:
  friend class SceneObject;
  friend class Component;

  // Per thread: each thread may run an engine of its own (replays verified side by side).
  static inline constinit thread_local CoreServices* s_running = nullptr;
  Clock* _clock;  // the implementation's own, set once

  // The lifecycle steps that objects and components report as they change.
  virtual void OnComponentAttached(Component& c) = 0;
  virtual void OnComponentEnabledChanged(Component& c) = 0;
  virtual void OnObjectActiveChanged(SceneObject& object) = 0;
};

}  // namespace engine
