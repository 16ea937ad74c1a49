/*
 * Runs the game loop and owns the scenes, with their objects and components. Frame polls the
 * platform, decides how many steps the elapsed time needs and runs each through RunStep, whose
 * order of stages game code relies on. Components enter through OnComponentAttached and pass
 * through Awake, OnEnable, Start and Update, guarded by flags on the component itself. While a
 * construction is open, activation is queued and happens when the outermost one ends. Destroy
 * marks its targets at once but leaves freeing to ProcessDestroys at the end of the step, so
 * pointers held during the step stay valid.
 */
#include "engine/runtime/Engine.h"

#include <algorithm>
#include <cassert>

#include "engine/app/Platform.h"
#include "engine/core/Log.h"
#include "engine/physics/PhysicsWorld.h"
#include "engine/render/RenderWorld.h"
#include "engine/ui/UiSystem.h"

namespace engine {

namespace {
// One running engine per thread: a replay verifier may run one on each of several threads.
constinit thread_local Engine* s_current = nullptr;
constexpr const char* PERSISTENT_SCENE_NAME = "DontDestroyOnLoad";
constexpr const char* START_SCENE_NAME = "Untitled";
}  // namespace

Engine& Engine::Current() {
  assert(s_current && "no engine is running");
  return *s_current;
}

bool Engine::HasCurrent() { return s_current != nullptr; }

// Publishes itself as the current engine before building anything, so code run by the members
// created below can already reach it through Current.
Engine::Engine(Platform& platform) : CoreServices(_clock), _platform(platform) {
  assert(!s_current && "only one engine may run at a time");
  s_current = this;
  _updatables.reserve(4096);
  _startQueue.reserve(256);
  _awakeQueue.reserve(256);
  _destroyObjects.reserve(64);
  _destroyComponents.reserve(64);
  // The scene that objects made before any load belong to; the first single load replaces it.
  _scenes.push_back(std::make_unique<Scene>(START_SCENE_NAME));
  _scenes.back()->_loaded = true;
  _activeScene = _scenes.back().get();
  _scenes.push_back(std::make_unique<Scene>(PERSISTENT_SCENE_NAME, true));
  _scenes.back()->_loaded = true;
  _persistent = _scenes.back().get();
  _ui = std::make_unique<ui::UiSystem>(*this);
  _physics = std::make_unique<PhysicsWorld>();
  _renderWorld = std::make_unique<render::RenderWorld>();
  AddFrameStep(FrameStage::Physics, _physics.get());
}

Engine::~Engine() {
  // Scenes go first so that routines' owners are dead when their frames are destroyed.
  std::vector<Scene*> all;
  // UnloadScene erases from _scenes, so the loop that calls it needs its own list of pointers.
  // s_current is cleared last, which lets OnDestroy handlers still use Current.
  for (auto& s : _scenes) all.push_back(s.get());
  for (Scene* s : all) UnloadScene(*s);
  _scenes.clear();
  _routines.Clear();
  _tweens.Clear();
  s_current = nullptr;
}

// --- start-up -----------------------------------------------------------------------------

void Engine::RegisterScene(const std::string& name, SceneBuilder builder) {
  // Registering a name again replaces its builder, so each name has one entry.
  for (auto& r : _registry)
    if (r.name == name) {
      r.builder = std::move(builder);
      return;
    }
  _registry.push_back({name, std::move(builder)});
}

bool Engine::IsSceneRegistered(const std::string& name) const {
  return std::any_of(_registry.begin(), _registry.end(), [&](const Registered& r) { return r.name == name; });
}

void Engine::AddStartupHook(std::function<void()> hook) { _startupHooks.push_back(std::move(hook)); }

// Works once; later calls return at once. The first scenes and the hooks share one construction,
// so no Awake runs until all of them are built and the hooks have run. The first registered name
// loads as Single and the rest as Additive; an unregistered name is skipped without using up the
// Single load.
void Engine::Boot(const std::vector<std::string>& firstScenes) {
  if (_booted) return;
  _booted = true;
  BeginConstruction();
  bool first = true;
  for (const std::string& name : firstScenes) {
    if (!IsSceneRegistered(name)) {
      LogError("cannot open scene \"" + name + "\": no scene of that name is registered");
      continue;
    }
    BuildScene(name, first ? LoadSceneMode::Single : LoadSceneMode::Additive);
    first = false;
  }
  for (auto& hook : _startupHooks) hook();
  EndConstruction();
}

double Engine::RealTimeSinceStartup() const { return _platform.RealTime(); }

void Engine::Frame() {
  // The pointer is per thread, so it is set again for the thread that runs this frame.
  s_current = this;
  MakeCurrent();
  _frameTimed = _timings.enabled;
  if (_frameTimed) _frameStart = FrameTimings::Now();
  const double delta = _platform.NextFrameDelta();
  _clock.BeginShownFrame(delta);
  _polledInput.BeginFrame();
  _platform.PollEvents(_polledInput);
  _stepInputs.Push(_polledInput);
  if (_platform.CloseRequested()) _quitRequested = true;

  // Without a fixed step, each frame is one step of the frame's own length. With one, a frame may
  // run several steps or none: only the last step draws, and a frame with no steps still draws
  // once.
  const int steps = _fixedStep > 0 ? _stepper.StepsFor(delta, _stepSpeed) : 1;
  const double stepSeconds = _fixedStep > 0 ? _fixedStep : delta;
  _stepsLastFrame = steps;
  for (int i = 0; i < steps; ++i) RunStep(stepSeconds, i == steps - 1);
  if (steps == 0) Draw();
  _audio.EndFrame(delta);  // without an audio device, this frame's audio is mixed here
}

void Engine::SetFixedStep(double seconds) {
  _fixedStep = seconds > 0 ? seconds : 0;
  // The stepper always gets a positive length; with fixed steps off, Frame does not consult it, so
  // the 1/60 has no effect.
  _stepper = FixedStepper(_fixedStep > 0 ? _fixedStep : 1.0 / 60.0);
}

void Engine::SetStepSpeed(int speed) { _stepSpeed = std::clamp(speed, 1, MAX_STEP_SPEED); }

// One simulation step. Loads come after the input stage, so a scene requested there is built in
// this same step, while one requested from Update waits for the next. Starts run before updates so
// that a component's first Update follows its Start. Destroys come last, after drawing and the
// end-of-frame routines, which may still touch objects marked during the step.
void Engine::RunStep(double seconds, bool drawAfter) {
  _stepInputs.PopInto(_input);
  if (_inputHook) _inputHook(_input);
  RunStage(FrameStage::Input);
  _clock.Advance(seconds);

  ProcessSceneLoads();
  RunStage(FrameStage::Physics);
  RunStage(FrameStage::UiEvents);
  RunStarts();
  RunUpdates();
  _routines.ResumeTimed(_clock.TimeSinceStart());
  _tweens.Advance(_clock.DeltaTime(), _clock.UnscaledDeltaTime());
  if (drawAfter) Draw();
  _routines.ResumeEndOfFrame();
  ProcessDestroys();
}

void Engine::Draw() {
  if (_frameTimed) {
    const FrameTimings::Clock::time_point renderStart = FrameTimings::Now();
    // Measured from the start of the frame, so it covers all steps run before the draw. The render
    // time below covers the Render stage but not the platform's Render call.
    _timings.updateSeconds = FrameTimings::Seconds(_frameStart, renderStart);
    RunStage(FrameStage::Render);
    _timings.renderSeconds = FrameTimings::Seconds(renderStart, FrameTimings::Now());
  } else {
    RunStage(FrameStage::Render);
  }
  _platform.Render(*this);
}

void Engine::AddFrameStep(FrameStage stage, FrameStep* step) { _stages[static_cast<int>(stage)].push_back(step); }

void Engine::RemoveFrameStep(FrameStage stage, FrameStep* step) {
  auto& v = _stages[static_cast<int>(stage)];
  v.erase(std::remove(v.begin(), v.end(), step), v.end());
}

void Engine::RunStage(FrameStage stage) {
  // A step must not add or remove steps of the stage being run, since that changes the list this
  // loop is walking.
  for (FrameStep* step : _stages[static_cast<int>(stage)]) step->Step(*this);
}

// --- scenes ---------------------------------------------------------------------------------

bool Engine::LoadScene(const std::string& name, LoadSceneMode mode) {
  if (!IsSceneRegistered(name)) {
    LogError("cannot load scene \"" + name + "\": no scene of that name is registered");
    return false;
  }
  // Only queued: the caller's scene stays intact until ProcessSceneLoads runs, so a component can
  // request a Single load from its own Update.
  _pendingLoads.push_back({name, mode});
  return true;
}

SceneInfo Engine::GetSceneByName(const std::string& name) const {
  for (const auto& s : _scenes)
    if (s->Name() == name && !s->IsPersistent()) return SceneInfo{Ref<Scene>(s.get())};
  return {};
}

// New objects go to the scene being built, even when it is an additive one that is not active;
// otherwise to the active scene, and to the persistent one when there is none.
Scene& Engine::CreationScene() {
  if (_buildingScene) return *_buildingScene;
  if (_activeScene) return *_activeScene;
  return *_persistent;
}

void Engine::ProcessSceneLoads() {
  if (_pendingLoads.empty()) return;
  std::vector<LoadRequest> loads;
  // Taking the list first means that a load requested while these scenes are built waits for the
  // next step instead of changing the list under the loop.
  loads.swap(_pendingLoads);
  for (const LoadRequest& r : loads) {
    BeginConstruction();
    BuildScene(r.name, r.mode);
    EndConstruction();
  }
}

// The name must be registered, because the lookup result is used unchecked; Boot and LoadScene
// test it beforehand. A Single load destroys the other scenes before the builder runs, sparing the
// persistent one.
void Engine::BuildScene(const std::string& name, LoadSceneMode mode) {
  if (mode == LoadSceneMode::Single) {
    std::vector<Scene*> old;
    for (auto& s : _scenes)
      if (!s->IsPersistent()) old.push_back(s.get());
    for (Scene* s : old) UnloadScene(*s);
    _activeScene = nullptr;
  }
  auto it = std::find_if(_registry.begin(), _registry.end(), [&](const Registered& r) { return r.name == name; });
  _scenes.push_back(std::make_unique<Scene>(name));
  Scene& scene = *_scenes.back();
  if (mode == LoadSceneMode::Single || !_activeScene) _activeScene = &scene;
  // Saved and put back, so a build nested in another returns object creation to the outer scene.
  Scene* outer = _buildingScene;
  _buildingScene = &scene;
  it->builder(scene);
  _buildingScene = outer;
  scene._loaded = true;
}

void Engine::UnloadScene(Scene& scene) {
  // Objects go while the scene is still listed, so their OnDestroy handlers can use it. The erase
  // below frees the scene, and the reference is dead afterwards.
  DestroyNow(scene.RootObjects());
  if (_activeScene == &scene) _activeScene = nullptr;
  if (_persistent == &scene) _persistent = nullptr;
  auto it = std::find_if(_scenes.begin(), _scenes.end(), [&](const auto& s) { return s.get() == &scene; });
  if (it != _scenes.end()) _scenes.erase(it);
}

// --- component lifecycle ------------------------------------------------------------------

void Engine::OnComponentAttached(Component& c) {
  if (c._hasUpdate) {
    // The index lets RefreshUpdateReady find the entry directly. The entry starts as not ready,
    // since Start has yet to run.
    c._updateIndex = static_cast<uint32_t>(_updatables.size());
    _updatables.push_back({&c, false});
  }
  if (_constructionDepth > 0)
    _awakeQueue.push_back(&c);
  else
    Activate(c);
}

void Engine::EndConstruction() {
  if (--_constructionDepth > 0) return;
  // Creation steps may add components of their own; those are activated at once.
  std::vector<Component*> queue;
  queue.swap(_awakeQueue);
  // Destroy marks a component without freeing it, so one destroyed by an earlier Awake in this
  // queue is still there to be skipped by Activate.
  for (Component* c : queue) Activate(*c);
}

// May be called repeatedly: Awake runs once, the first time the object is active, even if the
// component is disabled. A component on an inactive object gets nothing until
// OnObjectActiveChanged brings it here.
void Engine::Activate(Component& c) {
  if (c._destroyPending || !c._object->ActiveInHierarchy()) return;
  if (!c._awoken) {
    c._awoken = true;
    c.Awake();
  }
  // Checked again because Awake may have disabled or destroyed the component or deactivated its
  // object.
  if (c._enabled && !c._destroyPending && c._object->ActiveInHierarchy()) CallEnable(c);
}

void Engine::CallEnable(Component& c) {
  if (c._onEnableCalled) return;
  c._onEnableCalled = true;
  RefreshUpdateReady(c);
  c.OnEnable();
  // Components with an Update but no Start are queued too, because RunStarts is what sets
  // _started, and without that they would never become ready.
  if (!c._started && !c._startQueued && (c._hasStart || c._hasUpdate)) {
    c._startQueued = true;
    _startQueue.push_back(&c);
  }
}

void Engine::CallDisable(Component& c) {
  // Pairs each OnDisable with an earlier OnEnable, so callers may call this on components that are
  // already off.
  if (!c._onEnableCalled) return;
  c._onEnableCalled = false;
  RefreshUpdateReady(c);
  c.OnDisable();
}

void Engine::RefreshUpdateReady(Component& c) {
  if (!c._hasUpdate) return;
  _updatables[c._updateIndex].ready = c._started && c._onEnableCalled && !c._destroyPending;
}

void Engine::OnComponentEnabledChanged(Component& c) {
  // During construction the change needs no reaction, as Activate reads _enabled when the
  // construction ends. A component on an inactive object is likewise handled once the object is
  // activated.
  if (_constructionDepth > 0 || !c._awoken || !c._object->ActiveInHierarchy()) return;
  if (c._enabled)
    CallEnable(c);
  else
    CallDisable(c);
}

void Engine::OnObjectActiveChanged(SceneObject& object) {
  if (_constructionDepth > 0) return;  // the construction's end activates what is active then
  // Goes by index and asks for the active state each time round, because a callback may add
  // components or switch the object again.
  for (std::size_t i = 0; i < object._components.size(); ++i) {
    Component& c = *object._components[i];
    if (object.ActiveInHierarchy())
      Activate(c);
    else
      CallDisable(c);
  }
}

void Engine::RunStarts() {
  // The size is read on each pass, so components queued by a Start are started in this same step.
  for (std::size_t i = 0; i < _startQueue.size(); ++i) {
    Component* c = _startQueue[i];
    c->_startQueued = false;
    // A component disabled before its turn is dropped with _startQueued cleared, so enabling it
    // later queues it again.
    if (c->_started || c->_destroyPending || !c->_onEnableCalled) continue;
    c->_started = true;
    RefreshUpdateReady(*c);
    c->Start();
  }
  _startQueue.clear();
}

void Engine::RunUpdates() {
  const std::size_t count = _updatables.size();  // components added during Update start next frame
  for (std::size_t i = 0; i < count; ++i) {
    // The entry's flag is read from the list itself, so a component that cannot update is
    // skipped without touching its memory.
    if (_updatables[i].ready) _updatables[i].component->Update();
  }
}

// --- destruction -----------------------------------------------------------------------------

void Engine::Destroy(SceneObject& object) {
  if (object._destroyPending) return;
  std::vector<SceneObject*> stack{&object};
  while (!stack.empty()) {
    SceneObject* o = stack.back();
    stack.pop_back();
    o->_destroyPending = true;
    for (auto& c : o->_components) {
      c->_destroyPending = true;
      RefreshUpdateReady(*c);
    }
    for (Transform* child : o->GetTransform().Children()) stack.push_back(&child->GetSceneObject());
  }
  _destroyObjects.push_back(&object);
}

void Engine::Destroy(Component& component) {
  if (component._destroyPending) return;
  component._destroyPending = true;
  RefreshUpdateReady(component);
  _destroyComponents.push_back(&component);
}

void Engine::ProcessDestroys() {
  // Repeats until both queues are empty, because OnDestroy handlers may destroy more. Each round
  // works on swapped-out lists, leaving the members free to take new entries.
  while (!_destroyComponents.empty() || !_destroyObjects.empty()) {
    std::vector<Component*> components;
    components.swap(_destroyComponents);
    for (Component* c : components) {
      // A component whose object is going too is destroyed with the object.
      if (!c->_object->_destroyPending) DestroyComponentNow(*c);
    }
    std::vector<SceneObject*> objects;
    objects.swap(_destroyObjects);
    // Only the tops of the destroyed hierarchies; a child queued on its own goes with its parent.
    std::vector<SceneObject*> roots;
    // Destroying child B and then its parent A queues both. B finds A among its ancestors and is
    // left out, since DestroyNow reaches it by walking down from A.
    for (SceneObject* o : objects) {
      Transform* p = o->GetTransform().Parent();
      bool parentDying = false;
      for (; p; p = p->Parent())
        if (std::find(objects.begin(), objects.end(), &p->GetSceneObject()) != objects.end()) parentDying = true;
      if (!parentDying) roots.push_back(o);
    }
    if (!roots.empty()) DestroyNow(roots);
  }
}

void Engine::DestroyComponentNow(Component& c) {
  CallDisable(c);
  if (c._awoken) c.OnDestroy();
  std::vector<Component*> dying{&c};
  ForgetComponents(dying);
  auto& list = c._object->_components;
  auto it = std::find_if(list.begin(), list.end(), [&](const auto& p) { return p.get() == &c; });
  if (it != list.end()) list.erase(it);
}

// Removes every pointer the engine's lists hold to these components, so it must run before they
// are freed. Flagging them first lets one sweep per list suffice, however many are dying.
void Engine::ForgetComponents(const std::vector<Component*>& dying) {
  for (Component* c : dying) c->_removing = true;
  auto gone = [](Component* c) { return c->_removing; };
  std::erase_if(_updatables, [](const UpdateEntry& e) { return e.component->_removing; });
  // Erasing shifts the later entries: when entry 2 of 5 goes, entries 3 and 4 become 2 and 3, and
  // their components must learn the new index.
  for (std::size_t i = 0; i < _updatables.size(); ++i) _updatables[i].component->_updateIndex = static_cast<uint32_t>(i);
  std::erase_if(_startQueue, gone);
  std::erase_if(_awakeQueue, gone);
  std::erase_if(_destroyComponents, gone);
}

void Engine::DestroyNow(const std::vector<SceneObject*>& roots) {
  // Every object of the hierarchies, parents before children.
  _dyingObjects.clear();
  for (SceneObject* root : roots) {
    std::size_t begin = _dyingObjects.size();
    _dyingObjects.push_back(root);
    // The list grows while it is walked, which visits the children of children without recursion.
    for (std::size_t i = begin; i < _dyingObjects.size(); ++i)
      for (Transform* child : _dyingObjects[i]->GetTransform().Children())
        _dyingObjects.push_back(&child->GetSceneObject());
  }
  // The handlers below may lead to another DestroyNow, which would clear the shared buffer, so
  // this call works on its own copy.
  std::vector<SceneObject*> objects = _dyingObjects;
  // Everything is marked before the first handler runs, so handlers see the whole group as dying
  // and a Destroy on any of it returns early.
  for (SceneObject* o : objects) {
    o->_destroyPending = true;
    for (auto& c : o->_components) {
      c->_destroyPending = true;
      RefreshUpdateReady(*c);
    }
  }
  // All OnDisable calls come before the first OnDestroy, so no OnDestroy in the group meets a
  // component that is still enabled from before.
  for (SceneObject* o : objects)
    for (std::size_t i = 0; i < o->_components.size(); ++i) CallDisable(*o->_components[i]);
  for (SceneObject* o : objects)
    for (std::size_t i = 0; i < o->_components.size(); ++i)
      if (o->_components[i]->_awoken) o->_components[i]->OnDestroy();

  // Collected after the handlers, so components they added to dying objects are forgotten too.
  std::vector<Component*> components;
  for (SceneObject* o : objects)
    for (auto& c : o->_components) components.push_back(c.get());
  ForgetComponents(components);
  for (SceneObject* o : objects) o->_removing = true;
  std::erase_if(_destroyObjects, [](SceneObject* o) { return o->_removing; });
  // Unhooks each root from a parent that may survive, which would otherwise keep a child that no
  // longer exists.
  for (SceneObject* root : roots) root->GetTransform().DetachFromParent();

  // Remove from the owning scenes; the unique_ptrs free objects and their components.
  for (auto& scene : _scenes) {
    auto& list = scene->_objects;
    std::erase_if(list, [](const std::unique_ptr<SceneObject>& o) { return o->_removing; });
  }
}

// Moves the whole hierarchy, so calling it on a child keeps its root as well. Does nothing if the
// root is already in the persistent scene or that scene is gone.
void Engine::DontDestroyOnLoad(SceneObject& object) {
  SceneObject& root = object.GetTransform().Root().GetSceneObject();
  if (_persistent && &root.GetScene() != _persistent) root.MoveToScene(*_persistent);
}

// Objects marked by Destroy still count until ProcessDestroys removes them.
std::size_t Engine::LiveObjectCount() const {
  std::size_t n = 0;
  for (const auto& s : _scenes) n += s->Objects().size();
  return n;
}

std::size_t Engine::LiveComponentCount() const {
  std::size_t n = 0;
  for (const auto& s : _scenes)
    for (const auto& o : s->Objects()) n += o->Components().size();
  return n;
}

}  // namespace engine
