/*
 * Runs an engine on a headless platform whose clock and input the caller drives. The constructor
 * turns the options into the platform's config, builds the engine on that platform and seeds its
 * random generator. Pointer and key calls go to the platform, and Step then runs the frames that
 * act on them.
 */
#include "engine/platform/headless/Harness.h"

#include <cmath>
#include <cstdlib>
#include <filesystem>
#include <system_error>

namespace engine::testing {

namespace {
std::string MakeTempDir() {
  std::string pattern = (std::filesystem::temp_directory_path() / "snowlark-test-XXXXXX").string();
  if (!mkdtemp(pattern.data())) return std::filesystem::temp_directory_path().string();
  return pattern;
}
}  // namespace

Harness::Harness(HarnessOptions options) {
  if (options.dataDir.empty()) {
    _dataDir = MakeTempDir();
    _ownsDataDir = true;
  } else {
    _dataDir = options.dataDir;
  }
  HeadlessConfig config;
  config.fixedDelta = options.fixedDelta;
  config.screen.width = options.width;
  config.screen.height = options.height;
  config.screen.safeArea = options.safeArea.width > 0 ? options.safeArea
                                                      : Rect{0, 0, static_cast<float>(options.width), static_cast<float>(options.height)};
  config.screen.dpi = options.dpi;
  config.platform = options.platform;
  config.language = options.language;
  config.dataPath = _dataDir;
  config.assetsPath = options.assetsDir;
  _platform = std::make_unique<HeadlessPlatform>(config);
  _engine = std::make_unique<Engine>(*_platform);
  _engine->GetRandom().Seed(options.seed);
}

Harness::~Harness() {
  // The engine goes first, while the platform it refers to still exists and before the data folder
  // is touched.
  _engine.reset();
  if (_ownsDataDir) {
    std::error_code ec;
    std::filesystem::remove_all(_dataDir, ec);
  }
}

void Harness::Step(int frames) {
  for (int i = 0; i < frames; ++i) {
    _engine->Frame();
    // Released only after the frame has run, so that frame still finds the key down; in a longer
    // Step the next frame gets the release.
    for (KeyCode k : _releaseNext) _platform->ReleaseKey(k);
    _releaseNext.clear();
  }
}

// The frame time is read once and the count rounds up: at 1/60, 0.06 s is 3.6 frames, so 4 run;
// zero seconds runs none.
void Harness::StepSeconds(double seconds) {
  // A tiny allowance so that 1.0 s at 1/60 is 60 frames, not 61.
  int frames = static_cast<int>(std::ceil(seconds / _platform->NextFrameDeltaPeek() - 1e-6));
  Step(frames);
}

void Harness::PointerDown(Vector2 position) { _platform->PressPointer(position); }
void Harness::PointerMove(Vector2 position) { _platform->MovePointer(position); }
void Harness::PointerUp() { _platform->ReleasePointer(); }

void Harness::Tap(Vector2 position, int holdFrames) {
  PointerDown(position);
  Step(holdFrames);
  PointerUp();
  Step();
}

void Harness::PressKey(KeyCode key) {
  _platform->PressKey(key);
  _releaseNext.push_back(key);
}

}  // namespace engine::testing
