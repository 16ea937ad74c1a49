#include "engine/ui/EventSystem.h"

#include "engine/ui/KeyShortcut.h"

#include <algorithm>

#include "engine/input/Input.h"
#include "engine/ui/CanvasRegistry.h"
#include "engine/ui/CanvasWalker.h"
#include "engine/ui/PointerHandler.h"
#include "engine/ui/UiSystem.h"

namespace engine::ui {

namespace {
// hit(graphic, canvas) for every raycast target under the point, canvas by canvas from the top;
// within a canvas in drawing order (bottom first). canvasDone() after each canvas walked.
template <class Hit, class CanvasDone>
void VisitHits(const CanvasRegistry& canvases, Vector2 point, Hit&& hit, CanvasDone&& canvasDone) {
  const float pixelsPerUnit = Canvas::ScaleFactor();
  const auto& stack = canvases.InStackingOrder();
  for (auto it = stack.rbegin(); it != stack.rend(); ++it) {
    const Canvas& canvas = **it;
    if (canvas.IgnoresRaycasts()) continue;
    CanvasWalker::Walk(canvas, [&](const Graphic& graphic, const GraphicContext& context) {
      if (!graphic.RaycastTarget() || !context.blocksRaycasts) return;
      const Rect& r = context.canvasRect;
      Rect onScreen{r.x * pixelsPerUnit, r.y * pixelsPerUnit, r.width * pixelsPerUnit, r.height * pixelsPerUnit};
      if (onScreen.Contains(point)) hit(graphic, canvas);
    });
    canvasDone();
  }
}
}  // namespace

EventSystem::EventSystem(CanvasRegistry& canvases) : _canvases(canvases) { _hits.reserve(32); }

EventSystem& EventSystem::Current() { return Engine::Current().Ui().Events(); }

void EventSystem::RaycastAll(Vector2 screenPoint, std::vector<RaycastResult>& out) const {
  out.clear();
  std::size_t canvasBegin = 0;
  VisitHits(
      _canvases, screenPoint,
      [&](const Graphic& graphic, const Canvas& canvas) {
        out.push_back({&graphic, &graphic.GetSceneObject(), canvas.SortOrder()});
      },
      [&] {
        // The walk goes bottom first; topmost first is what callers want.
        std::reverse(out.begin() + static_cast<std::ptrdiff_t>(canvasBegin), out.end());
        canvasBegin = out.size();
      });
}

std::size_t EventSystem::RaycastCount(Vector2 screenPoint) const {
  std::size_t count = 0;
  VisitHits(_canvases, screenPoint, [&](const Graphic&, const Canvas&) { ++count; }, [] {});
  return count;
}

bool EventSystem::IsPointerOverUI() const {
  Vector3 p = Input::MousePosition();
  return RaycastCount({p.x, p.y}) > 0;
}

SceneObject* EventSystem::FindHandler(SceneObject* from, PointerEventType type) {
  for (Transform* t = from ? &from->GetTransform() : nullptr; t; t = t->Parent()) {
    SceneObject& object = t->GetSceneObject();
    for (const auto& c : object.Components()) {
      if (!c->IsActiveAndEnabled()) continue;
      auto* handler = dynamic_cast<PointerHandler*>(c.get());
      if (handler && handler->HandlesPointer(type)) return &object;
    }
  }
  return nullptr;
}

void EventSystem::Send(SceneObject& target, PointerEventType type, const PointerEventData& data) {
  // Index loop: a handler may add components to its object.
  const auto& components = target.Components();
  for (std::size_t i = 0; i < components.size(); ++i) {
    Component& c = *components[i];
    if (!c.IsActiveAndEnabled()) continue;
    auto* handler = dynamic_cast<PointerHandler*>(&c);
    if (!handler || !handler->HandlesPointer(type)) continue;
    switch (type) {
      case PointerEventType::Down: handler->OnPointerDown(data); break;
      case PointerEventType::Up: handler->OnPointerUp(data); break;
      case PointerEventType::Click: handler->OnPointerClick(data); break;
      case PointerEventType::Drag: handler->OnDrag(data); break;
    }
  }
}

SceneObject* EventSystem::TopmostObject(Vector2 position) {
  RaycastAll(position, _hits);
  return _hits.empty() ? nullptr : _hits.front().object;
}

void EventSystem::Step(Engine& engine) {
  const InputState& input = engine.GetInput();
  if (input.PointerTaken()) {
    if (_wasHeld) Cancel();
    _wasHeld = false;
    StepShortcuts(input);
    return;
  }
  const bool held = input.PointerHeld();
  const Vector2 position = input.PointerPosition();
  if (held && !_wasHeld)
    Press(position);
  else if (held)
    Move(position);
  else if (_wasHeld)
    Release(position);
  _wasHeld = held;
  StepShortcuts(input);
}

void EventSystem::AddShortcut(KeyShortcut* shortcut) {
  if (std::find(_shortcuts.begin(), _shortcuts.end(), shortcut) == _shortcuts.end()) _shortcuts.push_back(shortcut);
}

void EventSystem::RemoveShortcut(KeyShortcut* shortcut) {
  shortcut->_holding = false;
  _shortcuts.erase(std::remove(_shortcuts.begin(), _shortcuts.end(), shortcut), _shortcuts.end());
}

void EventSystem::StepShortcuts(const InputState& input) {
  for (std::size_t i = 0; i < _shortcuts.size(); ++i) {
    KeyShortcut* shortcut = _shortcuts[i];
    bool physicallyHeld = false;
    for (KeyCode key : shortcut->Keys()) physicallyHeld = physicallyHeld || input.DeviceKeyHeld(key);
    // A key held while a window above the game has the keys is the window's to its end: a press
    // it took ends without a click, and one begun under the window never starts one here.
    if (input.KeysTaken())
      shortcut->_waitForRelease = shortcut->_waitForRelease || shortcut->_holding || physicallyHeld;
    else if (!physicallyHeld)
      shortcut->_waitForRelease = false;
    const bool held = physicallyHeld && !shortcut->_waitForRelease;
    if (held == shortcut->_holding) continue;
    shortcut->_holding = held;
    SceneObject& self = shortcut->GetSceneObject();
    // The press lands where a finger would: the object's own handlers, or the nearest above it.
    const PointerEventData data{{0, 0}, {0, 0}, {0, 0}};
    if (held) {
      if (SceneObject* target = FindHandler(&self, PointerEventType::Down)) Send(*target, PointerEventType::Down, data);
    } else {
      if (SceneObject* target = FindHandler(&self, PointerEventType::Up)) Send(*target, PointerEventType::Up, data);
      // Let go, it clicks; taken from it, it does not.
      if (!shortcut->_waitForRelease)
        if (SceneObject* target = FindHandler(&self, PointerEventType::Click)) Send(*target, PointerEventType::Click, data);
    }
    if (i >= _shortcuts.size() || _shortcuts[i] != shortcut) --i;  // a handler changed the list
  }
}

void EventSystem::Press(Vector2 position) {
  _data = {position, position, {0, 0}};
  _pressed = nullptr;
  _dragged = nullptr;
  SceneObject* hit = TopmostObject(position);
  if (!hit) return;
  SceneObject* target = FindHandler(hit, PointerEventType::Down);
  if (!target) target = FindHandler(hit, PointerEventType::Click);
  _pressed = target;
  _dragged = FindHandler(hit, PointerEventType::Drag);
  if (target) Send(*target, PointerEventType::Down, _data);
}

void EventSystem::Move(Vector2 position) {
  if (position == _data.position) return;
  _data.delta = position - _data.position;
  _data.position = position;
  if (SceneObject* dragged = _dragged.Get()) Send(*dragged, PointerEventType::Drag, _data);
}

void EventSystem::Cancel() {
  SceneObject* pressed = _pressed.Get();
  _pressed = nullptr;
  _dragged = nullptr;
  if (pressed) Send(*pressed, PointerEventType::Up, _data);
}

void EventSystem::Release(Vector2 position) {
  Move(position);  // a last movement in the release frame still drags
  SceneObject* pressed = _pressed.Get();
  _pressed = nullptr;
  _dragged = nullptr;
  if (!pressed) return;
  // What is under the pointer at the moment of release decides the click, before any handler
  // of the release changes the UI.
  SceneObject* hit = TopmostObject(position);
  SceneObject* clickTarget = hit ? FindHandler(hit, PointerEventType::Click) : nullptr;
  Send(*pressed, PointerEventType::Up, _data);
  if (clickTarget == pressed) Send(*pressed, PointerEventType::Click, _data);
}

}  // namespace engine::ui
