#include "engine/platform/headless/HeadlessPlatform.h"

#include "engine/input/InputState.h"

namespace engine {

HeadlessPlatform::HeadlessPlatform(HeadlessConfig config) : _config(std::move(config)) { _keyEvents.reserve(16); }

void HeadlessPlatform::SetPointer(bool held, Vector2 positionPixels) {
  _pointerHeld = held;
  _pointerPosition = positionPixels;
}

void HeadlessPlatform::SetPointerHeld(bool held) { _pointerHeld = held; }
void HeadlessPlatform::SetPointerPosition(Vector2 positionPixels) { _pointerPosition = positionPixels; }
void HeadlessPlatform::PressKey(KeyCode key) { _keyEvents.push_back({key, true}); }
void HeadlessPlatform::ReleaseKey(KeyCode key) { _keyEvents.push_back({key, false}); }

void HeadlessPlatform::PollEvents(InputState& input) {
  input.SetPointer(_pointerHeld, _pointerPosition);
  for (const KeyEvent& e : _keyEvents) {
    if (e.down)
      input.PressKey(e.key);
    else
      input.ReleaseKey(e.key);
  }
  _keyEvents.clear();
}

double HeadlessPlatform::NextFrameDelta() {
  _realTime += _config.fixedDelta;
  return _config.fixedDelta;
}

}  // namespace engine
