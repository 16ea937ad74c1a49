// The input of one frame, written by the platform backend at the start of the frame.
// Pointer positions are in pixels with the origin at the bottom-left corner, y up.
#pragma once

#include <bitset>

#include "engine/core/Math.h"
#include "engine/input/KeyCode.h"

namespace engine {

class InputState {
 public:
  // Clears this frame's edges; held state carries over.
  void BeginFrame() {
    _keysDown.reset();
    _keysUp.reset();
  }

  void SetPointer(bool held, Vector2 positionPixels) {
    _pointerHeld = held;
    _pointerPosition = positionPixels;
  }
  void SetPointerHeld(bool held) { _pointerHeld = held; }
  void SetPointerPosition(Vector2 positionPixels) { _pointerPosition = positionPixels; }
  void PressKey(KeyCode key) {
    if (!_keysHeld.test(Index(key))) _keysDown.set(Index(key));
    _keysHeld.set(Index(key));
  }
  void ReleaseKey(KeyCode key) {
    if (_keysHeld.test(Index(key))) _keysUp.set(Index(key));
    _keysHeld.reset(Index(key));
  }

  // A window above the game takes this frame's key presses: the game sees no key go down.
  void ConsumeKeyPresses() { _keysDown.reset(); }

  // For the queue between shown frames and fixed steps (engine/runtime/StepInputQueue.h).
  bool HasEdges() const { return _keysDown.any() || _keysUp.any(); }
  bool SameHeldState(const InputState& other) const {
    return _pointerHeld == other._pointerHeld && _keysHeld == other._keysHeld;
  }
  // Takes on a later sample's held state and position and keeps the edges of both.
  void MergeNewer(const InputState& newer) {
    _pointerHeld = newer._pointerHeld;
    _pointerPosition = newer._pointerPosition;
    _keysDown |= newer._keysDown;
    _keysUp |= newer._keysUp;
    _keysHeld = newer._keysHeld;
  }

  bool PointerHeld() const { return _pointerHeld; }
  Vector2 PointerPosition() const { return _pointerPosition; }
  bool KeyDown(KeyCode key) const { return _keysDown.test(Index(key)); }
  bool KeyUp(KeyCode key) const { return _keysUp.test(Index(key)); }
  bool KeyHeld(KeyCode key) const { return _keysHeld.test(Index(key)); }

 private:
  static constexpr std::size_t Index(KeyCode k) { return static_cast<std::size_t>(k); }
  static constexpr std::size_t KeyCount = static_cast<std::size_t>(KeyCode::Count);

  bool _pointerHeld = false;
  Vector2 _pointerPosition{};
  std::bitset<KeyCount> _keysDown, _keysUp, _keysHeld;
};

}  // namespace engine
