// The program's main loop on any backend: frames, the bot, screenshots and the measurements.
#pragma once

#include <chrono>
#include <cstddef>
#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "RunReport.h"
#include "game/app/ProgramOptions.h"

namespace engine {
class Engine;
class ScreenBackend;
}  // namespace engine

namespace snowlark {

struct LoopProgress {
  int64_t frames = 0;             // run so far
  std::size_t runsFinished = 0;   // by the bot
  bool running = false;           // a run is under way after this frame
};

struct LoopSetup {
  const ProgramOptions* options = nullptr;
  std::string mode;
  // The demo takes its four pictures (logo, title, run, result) into this folder on its own.
  std::string demoShotsFolder;
  std::chrono::steady_clock::time_point processStart;
  // Game seconds (unscaled, since the engine booted) after which a bot that has not finished its
  // runs counts as stuck: the loop stops there, and that is a failure. 0: no such limit.
  double stuckBotGameSeconds = 0;
  // The scenes to open; empty: as a device opens (FirstScenes()).
  std::vector<std::string> firstScenes;
  // Called after every frame (the soak samples the process here).
  std::function<void(engine::Engine&, const LoopProgress&)> afterFrame;
};

// Runs the game on `engine` until its frames, its runs or the user end it. `screen` is the backend
// the engine draws through, or null when it runs headless.
RunReport RunGameLoop(engine::Engine& engine, engine::ScreenBackend* screen, const LoopSetup& setup);

}  // namespace snowlark
