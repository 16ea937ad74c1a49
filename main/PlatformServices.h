// The program's side of the stand-in platform services: the ads network's mode from --ads, and
// what the services did, for the --report JSON.
#pragma once

#include <nlohmann/json.hpp>
#include <optional>

#include "game/app/ProgramOptions.h"

namespace snowlark {

struct PlatformServicesReport {
  int loadsIssued[4] = {};
  int loadsRefused[4] = {};
  int loadsFailed = 0;
  int interstitialsShown = 0;
  std::optional<int64_t> leaderboardBest;
  int ratingPromptsShown = 0;
  bool quitRequested = false;

  // Read while the engine still runs.
  static PlatformServicesReport Capture(bool quitRequested);
  void AddTo(nlohmann::ordered_json& report) const;
};

void ConfigurePlatformServices(const ProgramOptions& options);
// Headless and offscreen, the stand-ins' events are run by the frame loop as their time comes,
// so that a seed plays the same session every time; a window keeps their threads.
void StepStandInsWithTheFrames(bool stepped);

}  // namespace snowlark
