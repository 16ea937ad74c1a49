// The headless backend: no window, no GPU, no sound device. A manual clock with a fixed frame
// time, input scripted by the caller, a configurable screen, and URLs recorded instead of opened.
// Used by tests, benchmarks and the program's --headless mode.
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

  // --- scripted input, applied at the next frame's event step ------------------------------
  void SetPointer(bool held, Vector2 positionPixels);
  void SetPointerHeld(bool held);
  void SetPointerPosition(Vector2 positionPixels);
  void PressKey(KeyCode key);
  void ReleaseKey(KeyCode key);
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
  bool TakeSentToBackground() override { return std::exchange(_sentToBackground, false); }
  bool InBackground() const override { return _inBackground; }

 private:
  struct KeyEvent {
    KeyCode key;
    bool down;
  };
  HeadlessConfig _config;
  double _realTime = 0;
  bool _pointerHeld = false;
  Vector2 _pointerPosition{};
  bool _inBackground = false;
  bool _sentToBackground = false;
  std::vector<KeyEvent> _keyEvents;
  std::vector<std::string> _openedUrls;
};

}  // namespace engine
