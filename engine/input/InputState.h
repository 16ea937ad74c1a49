// The input of one frame.
//
// Two views of the same state:
//   - the device's: the pointer (held, position) and the keys as the platform backend last set
//     them. Only a backend writes it, and only when an event arrives (a press, a move, a
//     release, a key); between events it keeps what the last one left. A bot that plays "as if it
//     were the device" writes it from the engine's input hook, in the backend's place.
//   - the game's: what the game, its UI and its scenes read. It is the device's, unless a window
//     above the game (a native dialog, a full-screen advert) has taken the pointer or the keys
//     for this frame: then the game sees the pointer up and off the screen, and no key at all.
//
// A taken mark lasts one frame (BeginFrame clears it with the key edges) and never changes what
// the backend holds, so the next frame starts again from the device as it really is.
//
// Pointer positions are in pixels with the origin at the bottom-left corner, y up.
#pragma once

#include <bitset>

#include "engine/core/Math.h"
#include "engine/input/KeyCode.h"

namespace engine {

class InputState {
 public:
  // Where the game's pointer rests while a window above the game holds it: off every part of
  // the screen, so no hit test of the game's can find it.
  static constexpr Vector2 OFF_SCREEN{-100000.0f, -100000.0f};

  // Clears this frame's edges and taken marks; held state carries over.
  void BeginFrame() {
    _keysDown.reset();
    _keysUp.reset();
    _pointerTaken = false;
    _keysTaken = false;
  }

  // --- the device: written by the backend -----------------------------------------------------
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

  bool DevicePointerHeld() const { return _pointerHeld; }
  Vector2 DevicePointerPosition() const { return _pointerPosition; }
  bool DeviceKeyDown(KeyCode key) const { return _keysDown.test(Index(key)); }
  bool DeviceKeyHeld(KeyCode key) const { return _keysHeld.test(Index(key)); }

  // --- between shown frames and fixed steps (engine/runtime/StepInputQueue.h) -----------------
  // What a poll holds besides where the pointer is: key edges. Polls carry no taken marks (a
  // window takes the pointer or the keys in the step that reads them).
  bool HasEdges() const { return _keysDown.any() || _keysUp.any(); }
  bool SameHeldState(const InputState& other) const {
    return _pointerHeld == other._pointerHeld && _keysHeld == other._keysHeld;
  }
  // Takes on a later poll's held state and position and keeps the edges of both.
  void MergeNewer(const InputState& newer) {
    _pointerHeld = newer._pointerHeld;
    _pointerPosition = newer._pointerPosition;
    _keysDown |= newer._keysDown;
    _keysUp |= newer._keysUp;
    _keysHeld = newer._keysHeld;
  }

  // --- a window above the game ------------------------------------------------------------------
  // The pointer is the window's this frame: the game sees it up and off the screen.
  void TakePointer() { _pointerTaken = true; }
  // The keys are the window's this frame: the game sees none held, pressed or released.
  void TakeKeys() { _keysTaken = true; }
  bool PointerTaken() const { return _pointerTaken; }
  bool KeysTaken() const { return _keysTaken; }

  // --- the game ---------------------------------------------------------------------------------
  bool PointerHeld() const { return _pointerHeld && !_pointerTaken; }
  Vector2 PointerPosition() const { return _pointerTaken ? OFF_SCREEN : _pointerPosition; }
  bool KeyDown(KeyCode key) const { return !_keysTaken && _keysDown.test(Index(key)); }
  bool KeyUp(KeyCode key) const { return !_keysTaken && _keysUp.test(Index(key)); }
  bool KeyHeld(KeyCode key) const { return !_keysTaken && _keysHeld.test(Index(key)); }

 private:
  static constexpr std::size_t Index(KeyCode k) { return static_cast<std::size_t>(k); }
  static constexpr std::size_t KeyCount = static_cast<std::size_t>(KeyCode::Count);

  bool _pointerHeld = false;
  Vector2 _pointerPosition{};
  std::bitset<KeyCount> _keysDown, _keysUp, _keysHeld;
  bool _pointerTaken = false;
  bool _keysTaken = false;
};

}  // namespace engine
