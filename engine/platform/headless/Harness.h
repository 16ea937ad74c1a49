// engine::testing::Harness: an engine on the headless backend for tests and benchmarks.
// A manual clock (fixed frame time), a pointer and keys driven by the test, a configurable
// screen, platform and language, and a temporary data folder removed afterwards.
#pragma once

#include <memory>
#include <string>
#include <vector>

#include "engine/platform/headless/HeadlessPlatform.h"
#include "engine/runtime/Engine.h"

namespace engine::testing {

struct HarnessOptions {
  double fixedDelta = 1.0 / 60.0;
  int width = 750;
  int height = 1334;
  // Empty (zero size) means the whole screen.
  Rect safeArea{};
  // The screen's density: 160 is one pixel for each density-independent pixel (dp), 480 three.
  float dpi = 160;
  RuntimePlatform platform = RuntimePlatform::Desktop;
  SystemLanguage language = SystemLanguage::English;
  uint64_t seed = 1;
  // Empty: a fresh temporary folder, removed with the harness.
  std::string dataDir{};
  // Where resource folders ("Audio/SE", ...) are read from.
  std::string assetsDir = "assets";
};

class Harness {
 public:
  explicit Harness(HarnessOptions options = {});
  ~Harness();

  Engine& GetEngine() { return *_engine; }
  HeadlessPlatform& Platform() { return *_platform; }
  const std::string& DataDir() const { return _dataDir; }

  void Boot(const std::vector<std::string>& firstScenes) { _engine->Boot(firstScenes); }
  void Step(int frames = 1);
  // Steps whole frames until at least `seconds` of frame time have passed.
  void StepSeconds(double seconds);

  // The pointer as a person's finger drives it: events that the next frame's poll applies, the
  // state kept between them. Pixels, origin bottom-left.
  void PointerDown(Vector2 position);
  void PointerMove(Vector2 position);
  void PointerUp();
  // A tap: the finger goes down, stays for `holdFrames` frames, lifts, and one more frame lets
  // the release be seen. A person's tap lasts 3 to 9 frames at 60 frames a second.
  void Tap(Vector2 position, int holdFrames = 1);
  // The key goes down in the next frame and up in the one after.
  void PressKey(KeyCode key);

 private:
  std::string _dataDir;
  bool _ownsDataDir = false;
  std::unique_ptr<HeadlessPlatform> _platform;
  std::unique_ptr<Engine> _engine;
  std::vector<KeyCode> _releaseNext;
};

}  // namespace engine::testing
