// SDL's input events to the engine's input state: the mouse's left button and the first finger
// drive the one pointer (button 0), keys become key edges.
//
// Positions: SDL reports the mouse in window coordinates (points, y down) and fingers as 0..1 of
// the window; the engine wants drawable pixels with the origin at the bottom-left, y up. A mouse
// position names a pixel of the window, so it maps to that pixel's centre: on a 450x800 window
// with an equal drawable the top-left pixel (0, 0) becomes (0.5, 799.5).
//
// Rules that keep the pointer honest:
//   - whoever presses first (the mouse or one finger) owns the pointer until it lets go; the
//     others are ignored meanwhile, and events SDL synthesises from the other kind (mouse events
//     from touches, touches from the mouse) are ignored always, so one press never counts twice;
//   - a press and release within one poll (a quick click or tap between two frames) still shows
//     the pointer held for that frame; the release is applied at the next poll;
//   - losing the window's focus lets go of the pointer and every key, so nothing stays stuck.
//
// Keys: auto-repeat is ignored (edges only). Escape, Backspace and a phone's back button also
// press the runtime's back key (Backspace on the desktop, Escape on Android), so either key works
// as "back" on a keyboard.
#pragma once

#include <SDL.h>

#include <array>
#include <cstdint>
#include <vector>

#include "engine/app/Platform.h"
#include "engine/core/Math.h"
#include "engine/input/InputState.h"

namespace engine::sdl {

class SdlInputMapper {
 public:
  explicit SdlInputMapper(RuntimePlatform runtime);

  // The window's size in points and its drawable's in pixels (they differ on HiDPI screens).
  void SetViewport(int windowWidth, int windowHeight, int pixelWidth, int pixelHeight);

  // Once per frame, before the frame's events.
  void BeginPoll(InputState& input);
  // One SDL event; events that are not input are ignored.
  void Handle(const SDL_Event& event, InputState& input);
  // Lets go of the pointer and every key (the window lost focus).
  void ReleaseAll(InputState& input);

  // A window position in points (y down) to drawable pixels (origin bottom-left, y up).
  Vector2 WindowToPixels(float x, float y) const;

 private:
  enum class Owner : uint8_t { None, Mouse, Finger };

  void Press(Owner owner, SDL_FingerID finger, Vector2 position, InputState& input);
  void Release(InputState& input);
  void KeyDown(SDL_Keycode key, InputState& input);
  void KeyUp(SDL_Keycode key, InputState& input);
  void AddKeySource(KeyCode key, InputState& input);
  void RemoveKeySource(KeyCode key, InputState& input);
  Vector2 FingerToPixels(float x, float y) const;

  KeyCode _backKey;
  int _windowWidth = 1, _windowHeight = 1;
  int _pixelWidth = 1, _pixelHeight = 1;

  Owner _owner = Owner::None;
  SDL_FingerID _finger = 0;
  bool _pressedThisPoll = false;
  bool _releaseDeferred = false;
  Vector2 _position{};

  // Three fingers on the screen at once press F3, the debug overlay's key, on phones that have
  // no keyboard; it is released when fewer than three remain.
  static constexpr int THREE_FINGERS = 3;
  static constexpr KeyCode THREE_FINGER_KEY = KeyCode::F3;
  void CountFinger(int change, InputState& input);
  int _fingersDown = 0;
  bool _threeFingerTouch = false;
  std::vector<SDL_Keycode> _heldKeys;  // physical keys down now
  std::array<uint8_t, static_cast<std::size_t>(KeyCode::Count)> _keySources{};  // physical keys holding each engine key
};

}  // namespace engine::sdl
