/*
 * Translates SDL events into pointer and key changes on the engine's input state. BeginPoll has to
 * run before a frame's events go to Handle, and SetViewport has to hold the current sizes before
 * positions are converted. Pointer events pass through Press and Release, which track a single
 * owner, while keys and the three-finger touch share a count of sources per engine key, so an
 * engine key goes up when its last source does.
 */
#include "engine/platform/sdl/SdlInputMapper.h"

#include <algorithm>

#include "engine/platform/sdl/SdlKeyMap.h"

namespace engine::sdl {

SdlInputMapper::SdlInputMapper(RuntimePlatform runtime) : _backKey(BackKeyFor(runtime)) { _heldKeys.reserve(16); }

void SdlInputMapper::SetViewport(int windowWidth, int windowHeight, int pixelWidth, int pixelHeight) {
  // Sizes are kept at 1 or more because WindowToPixels divides by the window's size.
  _windowWidth = std::max(windowWidth, 1);
  _windowHeight = std::max(windowHeight, 1);
  _pixelWidth = std::max(pixelWidth, 1);
  _pixelHeight = std::max(pixelHeight, 1);
}

Vector2 SdlInputMapper::WindowToPixels(float x, float y) const {
  // With a 450x800 window and a 900x1600 drawable both scales are 2, so (0, 0) becomes (1, 1599),
  // the centre of a two-by-two block of pixels.
  const float sx = static_cast<float>(_pixelWidth) / static_cast<float>(_windowWidth);
  const float sy = static_cast<float>(_pixelHeight) / static_cast<float>(_windowHeight);
  return {(x + 0.5f) * sx, static_cast<float>(_pixelHeight) - (y + 0.5f) * sy};
}

// Fingers arrive as fractions, not pixel indexes, so no half is added: on a 900x1600 drawable
// (0.5, 0.25) becomes (450, 1200).
Vector2 SdlInputMapper::FingerToPixels(float x, float y) const {
  return {x * static_cast<float>(_pixelWidth), (1.0f - y) * static_cast<float>(_pixelHeight)};
}

void SdlInputMapper::BeginPoll(InputState& input) {
  _pressedThisPoll = false;
  if (_releaseDeferred) {
    _releaseDeferred = false;
    _owner = Owner::None;
    input.SetPointerHeld(false);
  }
}

void SdlInputMapper::Press(Owner owner, SDL_FingerID finger, Vector2 position, InputState& input) {
  // While a release is deferred the old owner is still recorded but no longer keeps others out: a
  // new press takes the pointer over and cancels that release, so the input state sees one
  // unbroken hold.
  if (_owner != Owner::None && !_releaseDeferred) return;
  _releaseDeferred = false;
  _owner = owner;
  _finger = finger;
  _position = position;
  _pressedThisPoll = true;
  input.SetPointer(true, position);
}

void SdlInputMapper::Release(InputState& input) {
  if (_pressedThisPoll) {
    // Held for this frame at least, so a click between two frames is seen.
    _releaseDeferred = true;
    // The owner stays set until BeginPoll, which is why the handlers test _releaseDeferred as
    // well.
    return;
  }
  _owner = Owner::None;
  input.SetPointerHeld(false);
}

void SdlInputMapper::Handle(const SDL_Event& event, InputState& input) {
  switch (event.type) {
    case SDL_MOUSEMOTION:
      if (event.motion.which == SDL_TOUCH_MOUSEID) return;
      if (_owner == Owner::Finger) return;
      if (_releaseDeferred) return;  // the click's position stays for its one frame
      _position = WindowToPixels(static_cast<float>(event.motion.x), static_cast<float>(event.motion.y));
      input.SetPointerPosition(_position);
      return;
    case SDL_MOUSEBUTTONDOWN:
      if (event.button.which == SDL_TOUCH_MOUSEID || event.button.button != SDL_BUTTON_LEFT) return;
      Press(Owner::Mouse, 0, WindowToPixels(static_cast<float>(event.button.x), static_cast<float>(event.button.y)), input);
      return;
    case SDL_MOUSEBUTTONUP:
      if (event.button.which == SDL_TOUCH_MOUSEID || event.button.button != SDL_BUTTON_LEFT) return;
      if (_owner != Owner::Mouse || _releaseDeferred) return;
      _position = WindowToPixels(static_cast<float>(event.button.x), static_cast<float>(event.button.y));
      input.SetPointerPosition(_position);
      Release(input);
      return;
    case SDL_FINGERDOWN:
      if (event.tfinger.touchId == SDL_MOUSE_TOUCHID) return;
      // Counted before ownership is checked, so fingers that do not drive the pointer still count
      // towards the three-finger touch.
      CountFinger(+1, input);
      Press(Owner::Finger, event.tfinger.fingerId, FingerToPixels(event.tfinger.x, event.tfinger.y), input);
      return;
    case SDL_FINGERMOTION:
    case SDL_FINGERUP:
      if (event.tfinger.touchId == SDL_MOUSE_TOUCHID) return;
      if (event.type == SDL_FINGERUP) CountFinger(-1, input);
      if (_owner != Owner::Finger || event.tfinger.fingerId != _finger || _releaseDeferred) return;
      _position = FingerToPixels(event.tfinger.x, event.tfinger.y);
      input.SetPointerPosition(_position);
      if (event.type == SDL_FINGERUP) Release(input);
      return;
    case SDL_KEYDOWN:
      if (event.key.repeat == 0) KeyDown(event.key.keysym.sym, input);
      return;
    case SDL_KEYUP:
      KeyUp(event.key.keysym.sym, input);
      return;
    case SDL_WINDOWEVENT:
      if (event.window.event == SDL_WINDOWEVENT_FOCUS_LOST) ReleaseAll(input);
      return;
    default:
      return;
  }
}

void SdlInputMapper::CountFinger(int change, InputState& input) {
  // ReleaseAll zeroes the count while fingers may still be down; without this floor their later
  // lifts would take it below zero.
  _fingersDown = std::max(_fingersDown + change, 0);
  const bool gesture = _fingersDown >= THREE_FINGERS;
  if (gesture == _threeFingerTouch) return;
  _threeFingerTouch = gesture;
  if (gesture)
    AddKeySource(THREE_FINGER_KEY, input);
  else
    RemoveKeySource(THREE_FINGER_KEY, input);
}

void SdlInputMapper::ReleaseAll(InputState& input) {
  _fingersDown = 0;
  if (_threeFingerTouch) {
    _threeFingerTouch = false;
    RemoveKeySource(THREE_FINGER_KEY, input);
  }
  // This covers a deferred release too, since its owner is still set.
  if (_owner != Owner::None) {
    _owner = Owner::None;
    _releaseDeferred = false;
    input.SetPointerHeld(false);
  }
  while (!_heldKeys.empty()) KeyUp(_heldKeys.back(), input);
}

void SdlInputMapper::KeyDown(SDL_Keycode key, InputState& input) {
  if (std::find(_heldKeys.begin(), _heldKeys.end(), key) != _heldKeys.end()) return;
  const KeyCode mapped = KeyFromSdl(key);
  const bool back = IsBackGesture(key);
  if (mapped == KeyCode::None && !back) return;
  _heldKeys.push_back(key);
  if (mapped != KeyCode::None) AddKeySource(mapped, input);
  // On the desktop Escape presses both Escape and Backspace. Backspace is already the back key
  // there, and the test keeps it from being counted twice.
  if (back && mapped != _backKey) AddKeySource(_backKey, input);
}

void SdlInputMapper::KeyUp(SDL_Keycode key, InputState& input) {
  auto it = std::find(_heldKeys.begin(), _heldKeys.end(), key);
  // A key already let go by ReleaseAll stops here, so its late key-up cannot remove a source
  // twice.
  if (it == _heldKeys.end()) return;
  _heldKeys.erase(it);
  const KeyCode mapped = KeyFromSdl(key);
  if (mapped != KeyCode::None) RemoveKeySource(mapped, input);
  if (IsBackGesture(key) && mapped != _backKey) RemoveKeySource(_backKey, input);
}

void SdlInputMapper::AddKeySource(KeyCode key, InputState& input) {
  // Holding Escape and Backspace on the desktop gives Backspace two sources: it is pressed at the
  // first and released only when both are up.
  if (_keySources[static_cast<std::size_t>(key)]++ == 0) input.PressKey(key);
}

void SdlInputMapper::RemoveKeySource(KeyCode key, InputState& input) {
  uint8_t& sources = _keySources[static_cast<std::size_t>(key)];
  if (sources == 0) return;
  if (--sources == 0) input.ReleaseKey(key);
}

}  // namespace engine::sdl
