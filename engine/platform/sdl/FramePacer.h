// engine::sdl::FramePacer: keeps the frame rate at what the game asked for.
//
// With vertical sync the swap itself waits for the display, and nothing is added. Where vsync is
// asked for but does nothing (the driver refused the swap interval, an offscreen or virtual
// display, a compositor that ignores it) the pacer notices from the measured present intervals
// and sleeps to the rate vsync would have given. Without vsync it sleeps to the target frame
// rate; with neither, frames run as fast as they can.
//
// Times are seconds on one monotonic clock, passed in, so the pacer is plain arithmetic.
#pragma once

namespace engine::sdl {

struct PacingRequest {
  int vSyncCount = 0;         // 0: off; n: one frame every n display refreshes
  bool vSyncAccepted = false; // the driver took the swap interval
  double refreshRate = 60;    // the display's refreshes per second
  int targetFrameRate = -1;   // -1 or 0: no limit
};

class FramePacer {
 public:
  // Present intervals averaged per look at whether vsync waits.
  static constexpr int VSYNC_PROBE_FRAMES = 30;

  // Called right after a frame was presented, at `now`; returns the seconds to sleep before the
  // next frame starts.
  double AfterPresent(double now, const PacingRequest& request);

  // The seconds between frames being paced now (0: not paced).
  double PacedPeriod() const { return _period; }
  bool VSyncFoundIneffective() const { return _vSyncIneffective; }

 private:
  double PeriodFor(const PacingRequest& request) const;
  void Probe(double now, const PacingRequest& request);

  double _period = 0;
  bool _started = false;
  double _last = 0;  // when the previous paced frame was due

  // vsync probe
  int _probeVSyncCount = -1;
  bool _probeAccepted = false;
  bool _vSyncIneffective = false;
  bool _hasPrevious = false;
  double _previousPresent = 0;
  int _probeFrames = 0;
  double _probeSum = 0;
};

}  // namespace engine::sdl
