#include "RunReport.h"

#include <cstdio>
#include <fstream>
#include <nlohmann/json.hpp>

namespace snowlark {

std::string RunReport::ToJson() const {
  nlohmann::ordered_json j;
  j["mode"] = mode;
  j["frames"] = frames;
  j["runs"] = runs;
  j["best"] = best;
  j["sim_frames_per_second"] = simFramesPerSecond;
  j["startup_ms"] = startupMs;
  j["cpu_ms_per_frame"] = cpuMsPerFrame;
  j["draw_calls_per_frame"] = drawCallsPerFrame;
  WriteAllocationFigures(j, allocations);
  j["peak_rss_mb"] = peakRssMb;
  j["screenshots"] = screenshots;
  return j.dump(2);
}

bool RunReport::WriteJson(const std::string& path) const {
  std::ofstream out(path, std::ios::binary | std::ios::trunc);
  out << ToJson() << "\n";
  out.flush();
  if (!out) {
    std::fprintf(stderr, "snowlark: error: cannot write the report %s\n", path.c_str());
    return false;
  }
  return true;
}

}  // namespace snowlark
