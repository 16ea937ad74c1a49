// The stand-ins' clock: seconds that pass as the game's frames pass (unscaled), so an advert
// that takes half a second to load takes half a second of the game's own time, on a phone, in
// a window or in a headless test with a manual clock. The frame loop advances it; the stand-ins'
// worker threads read it and are woken when it reaches a task's time.
#pragma once

#include <atomic>
#include <mutex>
#include <vector>

namespace sdk {

class TimedWorker;

class StandInClock {
 public:
  static double Now() { return _now.load(); }
  // Frame loop only.
  static void Advance(double seconds);

 private:
  friend class TimedWorker;
  static void Subscribe(TimedWorker* worker);
  static void Unsubscribe(TimedWorker* worker);

  static inline std::atomic<double> _now{0.0};
  static inline std::mutex _mutex;
  static inline std::vector<TimedWorker*> _workers;
};

}  // namespace sdk
