#include "RunReport.h"

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <nlohmann/json.hpp>

namespace snowlark {

namespace {

// A figure that was not measured in this mode is written as null, never as a made-up 0.
nlohmann::ordered_json OrNull(const std::optional<double>& value) { return value ? nlohmann::ordered_json(*value) : nullptr; }

}  // namespace

// Every key of the report is written here, in the order readers see them.
std::string RunReport::ToJson() const {
  nlohmann::ordered_json j;
  j["mode"] = mode;
  j["frames"] = frames;
  j["runs"] = runs;
  j["best"] = best;
  j["sim_frames_per_second"] = simFramesPerSecond;
  j["startup_ms"] = startupMs;
  j["cpu_ms_per_frame"] = cpuMsPerFrame;
  j["frame_interval_ms_p50"] = OrNull(frameIntervalMsP50);
  j["frame_interval_ms_p95"] = OrNull(frameIntervalMsP95);
  j["frame_interval_ms_p99"] = OrNull(frameIntervalMsP99);
  j["draw_calls_per_frame"] = drawCallsPerFrame;
  WriteAllocationFigures(j, allocations);
  j["peak_rss_mb"] = peakRssMb;
  j["layout_overflows"] = layoutOverflows;
  j["screenshots"] = screenshots;
  platform.AddTo(j);
  if (replays) replays->AddTo(j);
  return j.dump(2);
}

bool RunReport::WriteJson(const std::string& path) const {
  // stdio rather than a stream, so that the system's reason (a folder, a full disk) can be told.
  std::FILE* out = std::fopen(path.c_str(), "wb");
  if (!out) {
    std::fprintf(stderr, "snowlark: error: cannot write the report %s: %s\n", path.c_str(), std::strerror(errno));
    return false;
  }
  const std::string text = ToJson() + "\n";
  const bool written = std::fwrite(text.data(), 1, text.size(), out) == text.size() && std::fflush(out) == 0;
  const int error = errno;
  const bool closed = std::fclose(out) == 0;
  if (!written || !closed) {
    std::fprintf(stderr, "snowlark: error: cannot write the report %s: %s\n", path.c_str(), std::strerror(written ? errno : error));
    return false;
  }
  return true;
}

}  // namespace snowlark
