// Heap allocations made during run frames, ours and the GL/SDL driver's apart, for the report.
#pragma once

#include <cstdint>
#include <nlohmann/json_fwd.hpp>

namespace snowlark {

class RunFrameAllocations {
 public:
  // Around one frame: Begin before it, then End with whether it counts as a run frame.
  void Begin();
  void End(bool runFrame);

  double OursPerFrame() const;
  double DriverPerFrame() const;

 private:
  uint64_t _oursBefore = 0, _driverBefore = 0;
  uint64_t _frames = 0, _ours = 0, _driver = 0;
};

struct AllocationFigures {
  double oursPerRunFrame = 0;
  double driverPerRunFrame = 0;
};

// Writes "allocations_per_run_frame" (our own code) and "driver_allocations_per_run_frame".
void WriteAllocationFigures(nlohmann::ordered_json& json, const AllocationFigures& figures);

}  // namespace snowlark
