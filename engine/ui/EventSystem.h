// engine::ui::EventSystem: turns the pointer into UI events, once per frame at the UI events
// stage (after physics, before the components' Update).
//
// Each frame it reads pointer button 0 and the pointer position and raycasts against every
// raycast target: enabled graphics with raycasts on, on active objects, in canvases that take
// raycasts, outside groups that block them. Topmost first: higher canvases over lower ones, and
// within a canvas children over parents and later siblings over earlier ones.
//   press:        pointer down to the nearest down handler above the topmost hit (or, if none,
//                 the nearest click handler: that object is "the pressed object")
//   held, moved:  drag to the nearest drag handler above the object first hit
//   release:      pointer up to the pressed object, then a click to it if the nearest click
//                 handler above the topmost hit at the release is that same object
//   taken:        a window above the game took the pointer (InputState::PointerTaken) during
//                 a press: pointer up to the pressed object where it last was, no click, no
//                 drag; the press is over. Keys taken from a key press end it the same way.
// "Nearest handler above" starts at the hit object itself (see PointerHandler).
//
// The engine owns one (Engine::Ui().Events()); EventSystem::Current() reaches it.
#pragma once

#include <cstddef>
#include <vector>

#include "engine/core/Ref.h"
#include "engine/runtime/Engine.h"
#include "engine/ui/PointerEventData.h"
#include "engine/ui/RaycastResult.h"

namespace engine::ui {

class CanvasRegistry;

class EventSystem final : public FrameStep {
 public:
  explicit EventSystem(CanvasRegistry& canvases);

  static EventSystem& Current();

  void Step(Engine& engine) override;

  // Every raycast target under the point (pixels, origin bottom-left), topmost first. `out` is
  // cleared first; once it has the capacity, nothing is allocated.
  void RaycastAll(Vector2 screenPoint, std::vector<RaycastResult>& out) const;
  // How many raycast targets are under the point; allocates nothing.
  std::size_t RaycastCount(Vector2 screenPoint) const;
  // Whether the pointer's current position (Input::MousePosition) is over any raycast target.
  bool IsPointerOverUI() const;

  // The object the current press went to; null when the pointer is up.
  SceneObject* PressedObject() const { return _pressed.Get(); }
  // Keys that press UI objects (see KeyShortcut).
  void AddShortcut(class KeyShortcut* shortcut);
  void RemoveShortcut(class KeyShortcut* shortcut);

  // The nearest object from `from` upwards with an enabled handler of that type.
  static SceneObject* FindHandler(SceneObject* from, PointerEventType type);

 private:
  void Press(Vector2 position);
  void Move(Vector2 position);
  void Release(Vector2 position);
  void Cancel();
  void StepShortcuts(const InputState& input);
  SceneObject* TopmostObject(Vector2 position);
  static void Send(SceneObject& target, PointerEventType type, const PointerEventData& data);

  CanvasRegistry& _canvases;
  std::vector<RaycastResult> _hits;  // scratch for the frame's raycasts
  Ref<SceneObject> _pressed;
  Ref<SceneObject> _dragged;
  PointerEventData _data;
  bool _wasHeld = false;
  std::vector<class KeyShortcut*> _shortcuts;
};

}  // namespace engine::ui
