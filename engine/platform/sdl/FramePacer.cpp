#include "engine/platform/sdl/FramePacer.h"

#include <cstdio>

#include "engine/core/Log.h"

namespace engine::sdl {

void FramePacer::Probe(double now, const PacingRequest& request) {
  if (request.vSyncCount != _probeVSyncCount || request.vSyncAccepted != _probeAccepted) {
    // A new request: measure again from scratch.
    _probeVSyncCount = request.vSyncCount;
    _probeAccepted = request.vSyncAccepted;
    _vSyncIneffective = false;
    _probeFrames = 0;
    _probeSum = 0;
  }
  if (_hasPrevious && request.vSyncCount > 0 && request.vSyncAccepted && !_vSyncIneffective) {
    _probeSum += now - _previousPresent;
    if (++_probeFrames == VSYNC_PROBE_FRAMES) {
      const double expected = request.vSyncCount / request.refreshRate;
      const double mean = _probeSum / VSYNC_PROBE_FRAMES;
      // A waiting swap can never present faster than the display; half the period is far
      // below any jitter.
      if (mean < expected * 0.5) {
        _vSyncIneffective = true;
        char message[160];
        std::snprintf(message, sizeof message,
                      "vertical sync has no effect on this display (frames %.2f ms apart); pacing by sleeping to %.1f fps",
                      mean * 1000.0, 1.0 / expected);
        LogInfo(message);
      }
      // Windows of frames one after another: a game that was slow at first is measured again.
      _probeFrames = 0;
      _probeSum = 0;
    }
  }
  _hasPrevious = true;
  _previousPresent = now;
}

double FramePacer::PeriodFor(const PacingRequest& request) const {
  if (request.vSyncCount > 0) {
    if (request.vSyncAccepted && !_vSyncIneffective) return 0;  // the swap waits
    const double refresh = request.refreshRate > 0 ? request.refreshRate : 60.0;
    return request.vSyncCount / refresh;
  }
  if (request.targetFrameRate > 0) return 1.0 / request.targetFrameRate;
  return 0;
}

double FramePacer::AfterPresent(double now, const PacingRequest& request) {
  Probe(now, request);
  const double period = PeriodFor(request);
  if (period != _period) {
    _period = period;
    _started = false;
  }
  if (_period <= 0) return 0;
  if (!_started) {
    _started = true;
    _last = now;
    return 0;
  }
  const double due = _last + _period;
  if (now >= due) {
    // Late: keep the cadence if only a little late, start over if a whole frame was missed
    // (no burst of short frames to catch up).
    _last = now - due > _period ? now : due;
    return 0;
  }
  _last = due;
  return due - now;
}

}  // namespace engine::sdl
