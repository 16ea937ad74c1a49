#include "sdk/common/StandInStage.h"

#include <algorithm>

#include "engine/core/Lifetime.h"
#include "engine/core/Time.h"
#include "engine/input/InputState.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/UiObject.h"
#include "sdk/common/StandInClock.h"
#include "sdk/common/StandInWindow.h"

namespace sdk {

namespace {
// Where the game's pointer rests while a window holds it: off every part of the screen.
constexpr engine::Vector2 NOWHERE{-100000.0f, -100000.0f};
}  // namespace

StandInStage* StandInStage::Find() {
  if (!engine::Engine::HasCurrent()) return nullptr;
  return engine::FindFirstObjectByType<StandInStage>();
}

StandInStage& StandInStage::Ensure() {
  if (StandInStage* stage = Find()) return *stage;
  engine::SceneObject* object = engine::SceneObject::Create("StandInStage");
  engine::DontDestroyOnLoad(object);
  return *object->AddComponent<StandInStage>();
}

void StandInStage::Awake() {
  engine::ui::RectTransform* rect = engine::ui::CreateUiObject("StandInCanvas", &GetTransform());
  _canvas = rect->GetSceneObject().AddComponent<engine::ui::Canvas>();
  _canvas->SetSortOrder(SORT_ORDER);
  // The windows do their own hit tests on the input they take; the game's raycasts pass by.
  _canvas->SetIgnoresRaycasts(true);
  engine::Engine::Current().AddFrameStep(engine::FrameStage::Input, this);
  _registered = true;
}

void StandInStage::OnDestroy() {
  if (_registered) engine::Engine::Current().RemoveFrameStep(engine::FrameStage::Input, this);
  _registered = false;
  _windows.clear();
  _claimant = nullptr;
}

engine::Transform& StandInStage::CanvasRoot() const { return _canvas->GetTransform(); }

void StandInStage::Register(StandInWindow* window) {
  if (std::find(_windows.begin(), _windows.end(), window) == _windows.end()) _windows.push_back(window);
}

void StandInStage::Unregister(StandInWindow* window) {
  std::erase(_windows, window);
  if (_claimant == window) _claimant = nullptr;
}

StandInWindow* StandInStage::WindowClaiming(engine::Vector2 position) const {
  for (auto it = _windows.rbegin(); it != _windows.rend(); ++it)
    if ((*it)->Claims(position)) return *it;
  return nullptr;
}

bool StandInStage::StepClaimedPress(engine::InputState& input, bool held) {
  const bool pressed = held && !_pointerWasHeld;
  if (pressed) _claimant = WindowClaiming(input.PointerPosition());
  if (!_claimant) return false;
  const bool released = !held;
  StandInWindow* window = _claimant;
  if (released) _claimant = nullptr;
  window->OnPointer(input.PointerPosition(), pressed, released);
  _pointerWasHeld = held;
  input.SetPointer(false, NOWHERE);
  return true;
}

StandInWindow* StandInStage::TopmostModal() const {
  for (auto it = _windows.rbegin(); it != _windows.rend(); ++it)
    if ((*it)->IsModal()) return *it;
  return nullptr;
}

bool StandInStage::HasModalWindow() const { return TopmostModal() != nullptr; }

void StandInStage::Update() { StandInClock::Advance(engine::Time::UnscaledDeltaTime()); }

void StandInStage::Step(engine::Engine& engine) {
  engine::InputState& input = engine.GetInput();
  const bool held = input.PointerHeld();
  StandInWindow* window = TopmostModal();
  if (!window) {
    _pressInWindow = false;
    if (StepClaimedPress(input, held)) return;
    _pointerWasHeld = held;
    return;
  }
  _claimant = nullptr;  // a window that came up over a press ends it
  // Only a press that begins while the window is up is the window's; a finger already down
  // when it opened is let go for the game and ignored.
  const bool pressed = held && !_pointerWasHeld;
  const bool released = !held && _pointerWasHeld && _pressInWindow;
  if (pressed) _pressInWindow = true;
  if (!held) _pressInWindow = false;
  window->OnPointer(input.PointerPosition(), pressed, released);
  if (input.KeyDown(engine::KeyCode::Escape) || input.KeyDown(engine::KeyCode::Backspace)) window->OnBackKey();
  _pointerWasHeld = held;
  input.SetPointer(false, NOWHERE);
  input.ConsumeKeyPresses();
}

}  // namespace sdk
