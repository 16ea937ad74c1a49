/*
 * Sums the allocations of run frames from differences between counter readings, and writes the
 * resulting figures to JSON. Begin and End must be paired around a frame, because End subtracts
 * what Begin stored.
 */
#include "AllocationFigures.h"

#include <cstdlib>
#include <nlohmann/json.hpp>

#include "engine/app/MemoryStats.h"

namespace snowlark {

RunFrameAllocations::RunFrameAllocations() {
  const char* trace = std::getenv("SNOWLARK_TRACE_RUN_FRAME_ALLOCATIONS");
  // Unset, empty or starting with 0 means no tracing.
  _trace = trace && *trace && *trace != '0';
}

void RunFrameAllocations::Begin(bool running) {
  if (_trace && running) engine::memory::TraceOurAllocations(true);
  _oursBefore = engine::memory::OurAllocationCount();
  _driverBefore = engine::memory::DriverAllocationCount();
}

void RunFrameAllocations::End(bool runFrame) {
  // Switched off before the early return, so tracing cannot run on past a frame that is not
  // counted.
  if (_trace) engine::memory::TraceOurAllocations(false);
  if (!runFrame) return;
  ++_frames;
  _ours += engine::memory::OurAllocationCount() - _oursBefore;
  _driver += engine::memory::DriverAllocationCount() - _driverBefore;
}

double RunFrameAllocations::OursPerFrame() const {
  // Before any frame is counted the answer is 0, not a division by zero; 30 allocations in 120
  // frames give 0.25.
  return _frames ? static_cast<double>(_ours) / static_cast<double>(_frames) : 0;
}

double RunFrameAllocations::DriverPerFrame() const {
  return _frames ? static_cast<double>(_driver) / static_cast<double>(_frames) : 0;
}

void WriteAllocationFigures(nlohmann::ordered_json& json, const AllocationFigures& figures) {
  json["allocations_per_run_frame"] = figures.oursPerRunFrame;
  json["driver_allocations_per_run_frame"] = figures.driverPerRunFrame;
  json["run_frames"] = figures.runFrames;
  json["allocations_in_run_frames"] = figures.oursInRunFrames;
}

}  // namespace snowlark
