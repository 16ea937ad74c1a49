// What a run of the program measured, printed as one line and written as JSON with --report.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "AllocationFigures.h"
#include "PlatformServices.h"
#include "ReplayChecker.h"

namespace snowlark {

struct RunReport {
  std::string mode;  // "window", "offscreen" or "headless"
  int64_t frames = 0;
  std::vector<int32_t> runs;  // each finished run's score, tenths of a metre
  int32_t best = 0;
  double simFramesPerSecond = 0;
  double startupMs = 0;      // process start to the first presented frame
  double cpuMsPerFrame = 0;  // update and render submission (never the wait for the display), median
  // Presented frame to presented frame, as the player sees them; empty when nothing is presented.
  std::optional<double> frameIntervalMsP50;
  std::optional<double> frameIntervalMsP95;
  std::optional<double> frameIntervalMsP99;
  double drawCallsPerFrame = 0;  // median over frames of a run
  AllocationFigures allocations;  // per frame of a run, mean
  double peakRssMb = 0;
  long layoutOverflows = 0;  // layout check findings over the frames drawn
  std::vector<std::string> screenshots;
  // What was asked for and not done (a picture not written, a frame never reached, a bot that
  // did not finish its runs). Not part of the JSON; each makes the program exit non-zero.
  std::vector<std::string> failures;
  PlatformServicesReport platform;
  std::optional<ReplayChecksReport> replays;  // with --check-replays

  std::string ToJson() const;
  // False, with a message on stderr naming the file, when it cannot be written.
  bool WriteJson(const std::string& path) const;
};

}  // namespace snowlark
