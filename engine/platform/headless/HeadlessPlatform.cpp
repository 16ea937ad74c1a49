/*
 * Turns scripted calls into queued input events and replays them into the engine's input state
 * when PollEvents runs. The scripting calls update their own held flag and position at once, so a
 * repeated press or release is dropped before it reaches the queue.
 */
#include "engine/platform/headless/HeadlessPlatform.h"

#include "engine/input/InputState.h"

namespace engine {

HeadlessPlatform::HeadlessPlatform(HeadlessConfig config) : _config(std::move(config)) { _events.reserve(16); }

void HeadlessPlatform::PressPointer(Vector2 positionPixels) {
  if (_pointerHeld) return;
  _pointerHeld = true;
  _pointerPosition = positionPixels;
  _events.push_back({Kind::PointerDown, positionPixels});
}

void HeadlessPlatform::MovePointer(Vector2 positionPixels) {
  _pointerPosition = positionPixels;
  _events.push_back({Kind::PointerMove, positionPixels});
}

void HeadlessPlatform::ReleasePointer() {
  if (!_pointerHeld) return;
  _pointerHeld = false;
  _events.push_back({Kind::PointerUp, _pointerPosition});
}

void HeadlessPlatform::SetPointer(bool held, Vector2 positionPixels) {
  if (held && !_pointerHeld) {
    PressPointer(positionPixels);
    return;
  }
  // The move goes first because ReleasePointer lifts at the stored position: held at (1, 1),
  // SetPointer(false, (5, 5)) queues a move and then an up, both at (5, 5).
  MovePointer(positionPixels);
  if (!held) ReleasePointer();
}

void HeadlessPlatform::SetPointerHeld(bool held) {
  if (held)
    PressPointer(_pointerPosition);
  else
    ReleasePointer();
}

void HeadlessPlatform::PressKey(KeyCode key) { _events.push_back({Kind::KeyDown, {}, key}); }
void HeadlessPlatform::ReleaseKey(KeyCode key) { _events.push_back({Kind::KeyUp, {}, key}); }

void HeadlessPlatform::PollEvents(InputState& input) {
  // A release kept back by the previous poll goes out before the new events, so it cannot undo a
  // press queued since.
  if (_releaseDeferred) {
    _releaseDeferred = false;
    input.SetPointerHeld(false);
  }
  bool pressedThisPoll = false;
  for (const Event& e : _events) {
    switch (e.kind) {
      case Kind::PointerDown:
        // Down, up, down in one poll cancels the waiting release and leaves the pointer held.
        _releaseDeferred = false;
        pressedThisPoll = true;
        input.SetPointer(true, e.position);
        break;
      case Kind::PointerMove:
        // Once a tap's release is waiting, later moves are dropped so that its frame shows where
        // the tap lifted.
        if (!_releaseDeferred) input.SetPointerPosition(e.position);
        break;
      case Kind::PointerUp:
        input.SetPointerPosition(e.position);
        if (pressedThisPoll)
          _releaseDeferred = true;  // held for this frame at least, so the tap is seen
        else
          input.SetPointerHeld(false);
        break;
      case Kind::KeyDown: input.PressKey(e.key); break;
      case Kind::KeyUp: input.ReleaseKey(e.key); break;
    }
  }
  _events.clear();
}

double HeadlessPlatform::NextFrameDelta() {
  _realTime += _config.fixedDelta;
  return _config.fixedDelta;
}

}  // namespace engine
