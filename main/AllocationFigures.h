// Heap allocations made during run frames, ours and the GL/SDL driver's apart, for the report.
#pragma once

#include <cstdint>
#include <nlohmann/json_fwd.hpp>

namespace snowlark {

class RunFrameAllocations {
 public:
  // SNOWLARK_TRACE_RUN_FRAME_ALLOCATIONS=1 in the environment writes the call stack of each of
  // our allocations in a running frame to stderr, to find where they come from.
  RunFrameAllocations();

  // Around one frame: Begin before it, with whether a run is under way; then End with whether it
  // counts as a run frame.
  void Begin(bool running);
  void End(bool runFrame);

  double OursPerFrame() const;
  double DriverPerFrame() const;
  uint64_t Frames() const { return _frames; }
  uint64_t Ours() const { return _ours; }

 private:
  uint64_t _oursBefore = 0, _driverBefore = 0;
  uint64_t _frames = 0, _ours = 0, _driver = 0;
  bool _trace = false;
};

struct AllocationFigures {
  double oursPerRunFrame = 0;
  double driverPerRunFrame = 0;
  uint64_t runFrames = 0;     // the frames counted
  uint64_t oursInRunFrames = 0;  // our allocations in them, all told
};

// Writes "allocations_per_run_frame" (our own code) and "driver_allocations_per_run_frame", and
// the counts they come from: "run_frames" and "allocations_in_run_frames".
void WriteAllocationFigures(nlohmann::ordered_json& json, const AllocationFigures& figures);

}  // namespace snowlark
