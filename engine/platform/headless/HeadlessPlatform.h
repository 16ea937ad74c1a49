// The headless backend: no window, no GPU, no sound device. A manual clock with a fixed frame
// time, input scripted by the caller, a configurable screen, and URLs recorded instead of opened.
// Used by tests, benchmarks and the program's --headless mode.
//
// Scripted input arrives as events, as a device's does: a press, moves, a release, key downs and
// ups, queued and applied at the next frame's poll. Between events the input state keeps what the
// last one left, exactly as the desktop and browser backends leave it, so a test that presses,
// waits some frames and releases meets the game as a person's finger does. A press and release
// queued for the same poll still show the pointer held for that frame (the release is applied at
// the poll after), as the other backends do with a quick tap between two frames.
#pragma once

#include <string>
#include <utility>
#include <vector>

#include "engine/app/Platform.h"
#include "engine/input/KeyCode.h"

namespace engine {

struct HeadlessConfig {
  double fixedDelta = 1.0 / 60.0;
  ScreenMetrics screen{};
  RuntimePlatform platform = RuntimePlatform::Desktop;
  SystemLanguage language = SystemLanguage::English;
  std::string dataPath = ".";
  std::string assetsPath = "assets";
};

class HeadlessPlatform : public Platform {
 public:
  explicit HeadlessPlatform(HeadlessConfig config = {});

  // --- scripted input: events applied at the next frame's poll --------------------------------
  // The finger (or the mouse's button) goes down at `positionPixels`; ignored while it is down.
  void PressPointer(Vector2 positionPixels);
  // It moves while down, or the mouse moves while up.
  void MovePointer(Vector2 positionPixels);
  // It lifts where it is; ignored while it is up.
  void ReleasePointer();
  // In the older form: the events that bring the pointer to `held` at `positionPixels`.
  void SetPointer(bool held, Vector2 positionPixels);
  void SetPointerHeld(bool held);
  void SetPointerPosition(Vector2 positionPixels) { MovePointer(positionPixels); }
  void PressKey(KeyCode key);
  void ReleaseKey(KeyCode key);
  // The pointer as the queued events leave it.
  bool PointerHeld() const { return _pointerHeld; }
  Vector2 PointerPosition() const { return _pointerPosition; }

  // The app goes to the background (its window minimised, another app in front) or comes back,
  // as the engine sees at the next frame.
  void SendToBackground() {
    _inBackground = true;
    _sentToBackground = true;
  }
  void BringToForeground() { _inBackground = false; }

  void SetFixedDelta(double seconds) { _config.fixedDelta = seconds; }
  double NextFrameDeltaPeek() const { return _config.fixedDelta; }
  void SetScreen(const ScreenMetrics& screen) { _config.screen = screen; }
  void SetRuntime(RuntimePlatform platform) { _config.platform = platform; }
  void SetLanguage(SystemLanguage language) { _config.language = language; }
  void SetDataPath(std::string path) { _config.dataPath = std::move(path); }
  const std::vector<std::string>& OpenedUrls() const { return _openedUrls; }

  // --- Platform -----------------------------------------------------------------------------
  void PollEvents(InputState& input) override;
  double NextFrameDelta() override;
  double RealTime() const override { return _realTime; }
  ScreenMetrics Screen() const override { return _config.screen; }
  RuntimePlatform Runtime() const override { return _config.platform; }
  SystemLanguage Language() const override { return _config.language; }
  std::string PersistentDataPath() const override { return _config.dataPath; }
  std::string AssetsPath() const override { return _config.assetsPath; }
  void SetAssetsPath(std::string path) { _config.assetsPath = std::move(path); }
  void OpenURL(const std::string& url) override { _openedUrls.push_back(url); }
  // A clipboard of its own, which tests read.
  bool CopyToClipboard(const std::string& text) override {
    _clipboard = text;
    return true;
  }
  const std::string& Clipboard() const { return _clipboard; }
  bool TakeSentToBackground() override { return std::exchange(_sentToBackground, false); }
  bool InBackground() const override { return _inBackground; }

 private:
  enum class Kind { PointerDown, PointerMove, PointerUp, KeyDown, KeyUp };
  struct Event {
    Kind kind;
    Vector2 position{};
    KeyCode key = KeyCode::None;
  };
  HeadlessConfig _config;
  double _realTime = 0;
  bool _pointerHeld = false;  // as the queued events leave it
  Vector2 _pointerPosition{};
  bool _releaseDeferred = false;  // a press and release in one poll: the release waits a poll
  bool _inBackground = false;
  bool _sentToBackground = false;
  std::vector<Event> _events;
  std::vector<std::string> _openedUrls;
  std::string _clipboard;
};

}  // namespace engine
