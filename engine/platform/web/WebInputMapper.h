// The page's input events to the engine's input state: the mouse's left button and the first
// finger drive the one pointer, keys become key edges, as on the desktop.
//
// The browser delivers events between frames; they are queued (a fixed queue, no allocation)
// and applied in order at the frame's poll, with the desktop's rules:
//   - whoever presses first (the mouse or one finger) owns the pointer until it lets go; the
//     browser's mouse events that follow a touch are ignored, so one tap never counts twice;
//   - a press and release between two frames still shows the pointer held for that frame;
//   - the page losing focus or being hidden lets go of the pointer and every key.
// Positions arrive in CSS pixels of the canvas (y down) and become drawable pixels with the
// origin at the bottom-left.
//
// Keys: Backspace is the back key (as on every platform but Android); Escape presses it too.
// Three fingers on the canvas at once press F3, the debug overlay's key, as on the desktop's
// touch screens: a phone has no keyboard. It is released when fewer than three remain.
#pragma once

#include <array>
#include <cstdint>

#include "engine/core/Math.h"
#include "engine/input/InputState.h"
#include "engine/input/KeyCode.h"

namespace engine::web {

enum class WebInputKind : uint8_t { MouseDown, MouseUp, MouseMove, TouchStart, TouchMove, TouchEnd, KeyDown, KeyUp, ReleaseAll };

struct WebInputEvent {
  WebInputKind kind = WebInputKind::MouseMove;
  KeyCode key = KeyCode::None;
  int32_t touchId = 0;
  float x = 0, y = 0;  // CSS pixels from the canvas's top-left
};

// A DOM KeyboardEvent.key ("a", "ArrowLeft", " ", "Backspace" ...) to the engine's key.
KeyCode KeyFromDom(const char* key);

class WebInputMapper {
 public:
  static constexpr int QUEUE_CAPACITY = 128;

  // The canvas's CSS size and its drawable's pixel size.
  void SetViewport(float cssWidth, float cssHeight, int pixelWidth, int pixelHeight);
  // From the page's event callbacks. A full queue drops moves first, never a press or release.
  void Push(const WebInputEvent& event);
  // Once per frame: applies the queued events to `input`.
  void Poll(InputState& input);
  Vector2 CssToPixels(float x, float y) const;

 private:
  enum class Owner : uint8_t { None, Mouse, Finger };
  void Apply(const WebInputEvent& event, InputState& input);
  void Press(Owner owner, int32_t touchId, Vector2 position, InputState& input);
  void Release(InputState& input);
  void ReleaseAll(InputState& input);
  void CountFinger(int change, InputState& input);
  void SetKey(KeyCode key, bool held, InputState& input);
  // The engine key is down while the keyboard or the three-finger touch holds it.
  bool Held(KeyCode key) const { return _held[static_cast<std::size_t>(key)] || (key == THREE_FINGER_KEY && _threeFingerTouch); }

  static constexpr int THREE_FINGERS = 3;
  static constexpr KeyCode THREE_FINGER_KEY = KeyCode::F3;

  std::array<WebInputEvent, QUEUE_CAPACITY> _queue{};
  int _queued = 0;
  float _cssWidth = 1, _cssHeight = 1;
  int _pixelWidth = 1, _pixelHeight = 1;
  Owner _owner = Owner::None;
  int32_t _touchId = 0;
  bool _pressedThisPoll = false;
  bool _releaseDeferred = false;
  int _fingersDown = 0;
  bool _threeFingerTouch = false;
  std::array<bool, static_cast<std::size_t>(KeyCode::Count)> _held{};  // by the keyboard
};

}  // namespace engine::web
