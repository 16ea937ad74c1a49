// What a run of the program measured, printed as one line and written as JSON with --report.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "AllocationFigures.h"

namespace snowlark {

struct RunReport {
  std::string mode;  // "window", "offscreen" or "headless"
  long frames = 0;
  std::vector<int32_t> runs;  // each finished run's score, tenths of a metre
  int32_t best = 0;
  double simFramesPerSecond = 0;
  double startupMs = 0;      // process start to the first presented frame
  double cpuMsPerFrame = 0;  // update and render submission, median
  double drawCallsPerFrame = 0;  // median over frames of a run
  AllocationFigures allocations;  // per frame of a run, mean
  double peakRssMb = 0;
  std::vector<std::string> screenshots;

  std::string ToJson() const;
  // False, with a message on stderr naming the file, when it cannot be written.
  bool WriteJson(const std::string& path) const;
};

}  // namespace snowlark
