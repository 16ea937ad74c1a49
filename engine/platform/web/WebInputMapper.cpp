/*
 * Turns queued browser events into pointer and key changes on an InputState. Push only stores an
 * event; Poll first finishes a release held over from the previous poll, then runs the queue
 * through Apply, which converts positions and calls Press, Release, SetKey or CountFinger. _owner
 * and _touchId decide whose moves and releases count, and _releaseDeferred makes Apply ignore both
 * between a quick tap's end and the next poll. Positions are converted with the viewport set at
 * the time of the poll, not of the event.
 */
#include "engine/platform/web/WebInputMapper.h"

#include <algorithm>
#include <cstring>

namespace engine::web {

namespace {

KeyCode Offset(KeyCode first, int offset) { return static_cast<KeyCode>(static_cast<int>(first) + offset); }

}  // namespace

KeyCode KeyFromDom(const char* key) {
  if (!key || !*key) return KeyCode::None;
  // A one-byte string is a character key; both cases of a letter give the same key, so Shift does
  // not change which key is held.
  if (key[1] == '\0') {
    const char c = key[0];
    if (c >= 'a' && c <= 'z') return Offset(KeyCode::A, c - 'a');
    if (c >= 'A' && c <= 'Z') return Offset(KeyCode::A, c - 'A');
    if (c >= '0' && c <= '9') return Offset(KeyCode::Alpha0, c - '0');
    if (c == ' ') return KeyCode::Space;
    return KeyCode::None;
  }
  if (key[0] == 'F' && key[1] >= '1' && key[1] <= '9') {
    // "F5" gives 5 and "F12" gives 10 + 2 = 12; "F13" gives 0 and ends as None.
    const int n = key[2] == '\0' ? key[1] - '0' : (key[3] == '\0' && key[1] == '1' && key[2] >= '0' && key[2] <= '2' ? 10 + key[2] - '0' : 0);
    if (n >= 1 && n <= 12) return Offset(KeyCode::F1, n - 1);
  }
  struct Entry { const char* name; KeyCode key; };
  static const Entry table[] = {
      {"Escape", KeyCode::Backspace}, {"Backspace", KeyCode::Backspace}, {"Enter", KeyCode::Return},
      {"Tab", KeyCode::Tab},          {"ArrowLeft", KeyCode::LeftArrow},  {"ArrowRight", KeyCode::RightArrow},
      {"ArrowUp", KeyCode::UpArrow},  {"ArrowDown", KeyCode::DownArrow},  {"Spacebar", KeyCode::Space},
  };
  for (const Entry& e : table)
    if (std::strcmp(key, e.name) == 0) return e.key;
  return KeyCode::None;
}

void WebInputMapper::SetViewport(float cssWidth, float cssHeight, int pixelWidth, int pixelHeight) {
  // At least 1, so that CssToPixels does not divide by zero while the canvas has no size.
  _cssWidth = std::max(cssWidth, 1.0f);
  _cssHeight = std::max(cssHeight, 1.0f);
  _pixelWidth = std::max(pixelWidth, 1);
  _pixelHeight = std::max(pixelHeight, 1);
}

Vector2 WebInputMapper::CssToPixels(float x, float y) const {
  const float sx = static_cast<float>(_pixelWidth) / _cssWidth;
  const float sy = static_cast<float>(_pixelHeight) / _cssHeight;
  // With 400 x 300 CSS pixels on an 800 x 600 drawable, (100, 50) becomes (200, 600 - 100 = 500).
  return {x * sx, static_cast<float>(_pixelHeight) - y * sy};
}

void WebInputMapper::Push(const WebInputEvent& event) {
  const bool isMove = event.kind == WebInputKind::MouseMove || event.kind == WebInputKind::TouchMove;
  if (_queued == QUEUE_CAPACITY) {
    if (isMove) return;
    // Make room by dropping the oldest move; with none, the oldest event.
    int drop = 0;
    for (int i = 0; i < _queued; ++i)
      if (_queue[i].kind == WebInputKind::MouseMove || _queue[i].kind == WebInputKind::TouchMove) {
        drop = i;
        break;
      }
    // Closing the gap keeps the other events in order: with drop at 3, slots 4 to 127 move to 3 to
    // 126 and the new event takes 127.
    std::move(_queue.begin() + drop + 1, _queue.begin() + _queued, _queue.begin() + drop);
    --_queued;
  }
  _queue[_queued++] = event;
}

void WebInputMapper::Poll(InputState& input) {
  _pressedThisPoll = false;
  if (_releaseDeferred) {
    _releaseDeferred = false;
    _owner = Owner::None;
    input.SetPointerHeld(false);
  }
  for (int i = 0; i < _queued; ++i) Apply(_queue[i], input);
  _queued = 0;
}

void WebInputMapper::Press(Owner owner, int32_t touchId, Vector2 position, InputState& input) {
  // A press during a deferred release takes the pointer over and cancels that release, so a tap
  // and a new press within one poll end with the pointer held.
  if (_owner != Owner::None && !_releaseDeferred) return;
  _releaseDeferred = false;
  _owner = owner;
  _touchId = touchId;
  _pressedThisPoll = true;
  input.SetPointer(true, position);
}

void WebInputMapper::Release(InputState& input) {
  if (_pressedThisPoll) {
    _releaseDeferred = true;  // held for this frame at least, so a quick tap is seen
    return;
  }
  _owner = Owner::None;
  input.SetPointerHeld(false);
}

void WebInputMapper::ReleaseAll(InputState& input) {
  _owner = Owner::None;
  _releaseDeferred = false;
  input.SetPointerHeld(false);
  _fingersDown = 0;
  if (_threeFingerTouch) {
    _threeFingerTouch = false;
    // If the keyboard holds this key as well, the loop below releases it, so it is released once.
    if (!_held[static_cast<std::size_t>(THREE_FINGER_KEY)]) input.ReleaseKey(THREE_FINGER_KEY);
  }
  for (std::size_t k = 0; k < _held.size(); ++k)
    if (_held[k]) {
      _held[k] = false;
      input.ReleaseKey(static_cast<KeyCode>(k));
    }
}

void WebInputMapper::SetKey(KeyCode key, bool held, InputState& input) {
  const bool wasHeld = Held(key);
  _held[static_cast<std::size_t>(key)] = held;
  // Only a change of the combined state is passed on: a repeated keydown, or F3 while three
  // fingers already hold it, does not press the key again.
  if (Held(key) == wasHeld) return;
  if (held)
    input.PressKey(key);
  else
    input.ReleaseKey(key);
}

void WebInputMapper::CountFinger(int change, InputState& input) {
  // ReleaseAll zeroes the count while fingers may still be down; their later TouchEnd events must
  // not take it below zero, or the next gesture would need more than three fingers.
  _fingersDown = std::max(_fingersDown + change, 0);
  const bool gesture = _fingersDown >= THREE_FINGERS;
  if (gesture == _threeFingerTouch) return;
  const bool wasHeld = Held(THREE_FINGER_KEY);
  _threeFingerTouch = gesture;
  if (Held(THREE_FINGER_KEY) == wasHeld) return;
  if (gesture)
    input.PressKey(THREE_FINGER_KEY);
  else
    input.ReleaseKey(THREE_FINGER_KEY);
}

void WebInputMapper::Apply(const WebInputEvent& e, InputState& input) {
  const Vector2 at = CssToPixels(e.x, e.y);
  switch (e.kind) {
    case WebInputKind::MouseDown: Press(Owner::Mouse, 0, at, input); return;
    case WebInputKind::TouchStart:
      // Every finger counts, even one that Press then turns away because the pointer has an owner.
      CountFinger(+1, input);
      Press(Owner::Finger, e.touchId, at, input);
      return;
    case WebInputKind::MouseMove:
      if (_owner == Owner::Finger || _releaseDeferred) return;
      input.SetPointerPosition(at);
      return;
    case WebInputKind::TouchMove:
      if (_owner != Owner::Finger || _touchId != e.touchId || _releaseDeferred) return;
      input.SetPointerPosition(at);
      return;
    case WebInputKind::MouseUp:
      if (_owner != Owner::Mouse || _releaseDeferred) return;
      input.SetPointerPosition(at);
      Release(input);
      return;
    case WebInputKind::TouchEnd:
      CountFinger(-1, input);
      if (_owner != Owner::Finger || _touchId != e.touchId || _releaseDeferred) return;
      input.SetPointerPosition(at);
      Release(input);
      return;
    case WebInputKind::KeyDown:
      if (e.key != KeyCode::None) SetKey(e.key, true, input);
      return;
    case WebInputKind::KeyUp:
      if (e.key != KeyCode::None) SetKey(e.key, false, input);
      return;
    case WebInputKind::ReleaseAll: ReleaseAll(input); return;
  }
}

}  // namespace engine::web
