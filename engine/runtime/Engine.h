// engine::Engine: the composition root. It owns the engine's services (clock, random source,
// input, scenes, routines, tweens, mixer, UI system, physics, render world) and runs the frame.
// The core reaches it through CoreServices; the subsystems above the core through Current().
//
// One shown frame: the platform's events are polled once; then as many steps run as real time
// asks (with a fixed step set: none, one or a few of that length; without: one step of the
// frame's real length), and the frame is drawn once, inside its last step (or alone, when it
// runs none). One step, in this order:
//   1. the step's input (the oldest poll no step has taken; see StepInputQueue), then the input
//      hook                                        -- FrameStage::Input
//   2. scene loads requested during the previous step (single: unload all but the persistent
//      scene, then build); new components get Awake/OnEnable at once
//   3. physics step (trigger contacts)              -- FrameStage::Physics
//   4. UI event system (pointer, clicks, drags)     -- FrameStage::UiEvents
//   5. Start of components not started yet, then Update of every enabled component, in
//      creation order
//   6. routines waiting for the next frame or for seconds; then tweens advance
//   7. in the frame's last step only: render        -- FrameStage::Render, then the platform
//   8. routines waiting for the end of the frame
//   9. deferred destroys; destroyed objects read as null from here on
// and after the steps:
//  10. audio: retired clips are let go; without an audio device the frame's audio is mixed
#pragma once

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "engine/audio/Mixer.h"
#include "engine/core/Clock.h"
#include "engine/core/CoreServices.h"
#include "engine/core/Random.h"
#include "engine/core/RoutineScheduler.h"
#include "engine/core/Scene.h"
#include "engine/core/SceneObject.h"
#include "engine/input/InputState.h"
#include "engine/runtime/FixedStepper.h"
#include "engine/runtime/FrameTimings.h"
#include "engine/runtime/StepInputQueue.h"
#include "engine/tween/TweenManager.h"

namespace engine {

class Platform;
class PhysicsWorld;
namespace ui {
class UiSystem;
}
namespace render {
class RenderWorld;
}

// Input runs right after the platform's events and the input hook: a window above the game (a
// native dialog, a full-screen advert) takes the pointer and the keys there, before the game
// sees them.
enum class FrameStage { Input, Physics, UiEvents, Render, Count };

// A subsystem's work at one point of the frame (physics, UI events, render passes).
class FrameStep {
 public:
  virtual ~FrameStep() = default;
  virtual void Step(Engine& engine) = 0;
};

class Engine final : public CoreServices {
 public:
  explicit Engine(Platform& platform);
  ~Engine() override;
  Engine(const Engine&) = delete;
  Engine& operator=(const Engine&) = delete;

  // The engine that is running now on this thread; exactly one exists at a time on a thread. A
  // global because the static facades above the core (Input, the audio and UI front ends) have
  // no handle to be given.
  static Engine& Current();
  static bool HasCurrent();

  // --- start-up and the frame --------------------------------------------------------------
  void RegisterScene(const std::string& name, SceneBuilder builder);
  bool IsSceneRegistered(const std::string& name) const;
  // Runs once in Boot, after the first scenes are built and before any of their components
  // get their creation step.
  void AddStartupHook(std::function<void()> hook);
  // Opens the first scenes (the first replaces the empty start scene, the others are added).
  void Boot(const std::vector<std::string>& firstScenes);
  // One shown frame (see the top of this file).
  void Frame();
  // Steps of this many seconds, as many a frame as real time asks; 0 (the default): one step
  // a frame, as long as the frame. The game sets 1/60 s, so that a run plays the same whatever
  // the display.
  void SetFixedStep(double seconds);
  double FixedStep() const { return _fixedStep; }
  // With a fixed step: `speed` steps for every step's worth of real time (a replay watched at
  // 2x or 4x); 1 is real time. From 1 to MAX_STEP_SPEED.
  static constexpr int MAX_STEP_SPEED = 256;
  void SetStepSpeed(int speed);
  int StepSpeed() const { return _stepSpeed; }
  // The steps the last frame ran.
  int StepsLastFrame() const { return _stepsLastFrame; }
  void RequestQuit() { _quitRequested = true; }
  bool IsQuitRequested() const { return _quitRequested; }

  // --- services -----------------------------------------------------------------------------
  Platform& GetPlatform() const { return _platform; }
  Clock& GetClock() override { return _clock; }
  RandomSource& GetRandom() override { return _random; }
  InputState& GetInput() { return _input; }
  RoutineScheduler& Routines() override { return _routines; }
  double RealTimeSinceStartup() const override;
  tween::TweenManager& Tweens() { return _tweens; }
  audio::Mixer& Audio() { return _audio; }
  ui::UiSystem& Ui() { return *_ui; }
  PhysicsWorld& GetPhysics() { return *_physics; }  // runs as the Physics frame step
  render::RenderWorld& GetRenderWorld() { return *_renderWorld; }
  // The last frame's CPU times (see FrameTimings); the drawing backend adds its render work.
  FrameTimings& Timings() { return _timings; }
  // Runs at the start of every step, right after the step's input is set, and may change it (a
  // test bot or an input recorder plays through it, as if it were the device).
  void SetInputHook(std::function<void(InputState&)> hook) { _inputHook = std::move(hook); }
  void AddFrameStep(FrameStage stage, FrameStep* step);
  void RemoveFrameStep(FrameStage stage, FrameStep* step);

  // --- scenes ---------------------------------------------------------------------------
  bool LoadScene(const std::string& name, LoadSceneMode mode) override;
  SceneInfo GetSceneByName(const std::string& name) const override;
  const std::vector<std::unique_ptr<Scene>>& LoadedScenes() const override { return _scenes; }
  Scene& PersistentScene() { return *_persistent; }
  Scene* ActiveScene() const { return _activeScene; }
  // Where objects created without a parent go: the scene being built, else the active scene.
  Scene& CreationScene() override;

  // --- objects --------------------------------------------------------------------------------
  void Destroy(SceneObject& object) override;
  void Destroy(Component& component) override;
  void DontDestroyOnLoad(SceneObject& object) override;
  // Components created inside a construction get their creation steps when the outermost
  // construction ends (scene builds, template instances).
  void BeginConstruction() override { ++_constructionDepth; }
  void EndConstruction() override;
  std::size_t LiveObjectCount() const;
  std::size_t LiveComponentCount() const;

 private:
  void OnComponentAttached(Component& c) override;
  void OnComponentEnabledChanged(Component& c) override;
  void OnObjectActiveChanged(SceneObject& object) override;
  void Activate(Component& c);
  void CallEnable(Component& c);
  void CallDisable(Component& c);
  void RefreshUpdateReady(Component& c);

  void RunStep(double seconds, bool drawAfter);
  void Draw();
  void ProcessSceneLoads();
  void BuildScene(const std::string& name, LoadSceneMode mode);
  void UnloadScene(Scene& scene);
  void RunStage(FrameStage stage);
  void RunStarts();
  void RunUpdates();
  void ProcessDestroys();
  void DestroyNow(const std::vector<SceneObject*>& roots);
  void DestroyComponentNow(Component& c);
  void ForgetComponents(const std::vector<Component*>& dying);

  Platform& _platform;
  Clock _clock;
  RandomSource _random;
  InputState _input;        // what the current step reads
  InputState _polledInput;  // what the platform has polled, frame after frame
  StepInputQueue _stepInputs;
  FixedStepper _stepper;
  double _fixedStep = 0;
  int _stepSpeed = 1;
  int _stepsLastFrame = 0;
  RoutineScheduler _routines;
  tween::TweenManager _tweens;
  FrameTimings _timings;
  FrameTimings::Clock::time_point _frameStart{};
  bool _frameTimed = false;
  audio::Mixer _audio;  // outlives the scenes: their audio sources give their voices back

  struct Registered {
    std::string name;
    SceneBuilder builder;
  };
  struct LoadRequest {
    std::string name;
    LoadSceneMode mode;
  };
  std::vector<Registered> _registry;
  std::vector<LoadRequest> _pendingLoads;
  std::vector<std::unique_ptr<Scene>> _scenes;  // loaded scenes, in load order
  Scene* _persistent = nullptr;
  Scene* _activeScene = nullptr;
  Scene* _buildingScene = nullptr;
  std::vector<std::function<void()>> _startupHooks;
  std::function<void(InputState&)> _inputHook;
  std::vector<FrameStep*> _stages[static_cast<int>(FrameStage::Count)];

  struct UpdateEntry {
    Component* component;
    bool ready;  // started, enabled on an active object, not waiting to be destroyed
  };
  std::vector<UpdateEntry> _updatables;  // components with an Update, in creation order
  std::vector<Component*> _startQueue;
  std::vector<Component*> _awakeQueue;
  std::vector<SceneObject*> _destroyObjects;
  std::vector<Component*> _destroyComponents;
  std::vector<SceneObject*> _dyingObjects;  // scratch for DestroyNow
  std::vector<Component*> _dyingComponents;
  int _constructionDepth = 0;
  bool _booted = false;
  bool _quitRequested = false;
  std::unique_ptr<ui::UiSystem> _ui;  // canvases leave it from their disable steps while the scenes unload
  // Colliders and renderers leave these from their disable steps while the scenes unload.
  std::unique_ptr<PhysicsWorld> _physics;
  std::unique_ptr<render::RenderWorld> _renderWorld;
};

}  // namespace engine
