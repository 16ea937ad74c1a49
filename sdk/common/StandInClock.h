// The stand-ins' clock: seconds that pass as the game's frames pass (unscaled), so an advert
// that takes half a second to load takes half a second of the game's own time, on a phone, in
// a window or in a headless test with a manual clock. The frame loop advances it; the stand-ins'
// worker threads read it and are woken when it reaches a task's time.
//
// Stepped, the workers' threads stand idle and the frame loop itself runs each task as the clock
// reaches it (or at once, from the call that posts it, when it is due already): every event
// then falls in the same frame on every run and every machine, so a seed plays the same session.
// Headless and offscreen runs are stepped; a window keeps the threads, as a phone has them.
#pragma once

#include <atomic>
#include <mutex>
#include <vector>

namespace sdk {

class TimedWorker;

class StandInClock {
 public:
  static double Now() { return _now.load(); }
  // Frame loop only. Stepped, it runs every task that falls due by the new time.
  static void Advance(double seconds);

  // From now on the frame loop runs the tasks (true) or the workers' threads do (false). Waits
  // for a task a thread is running to end. Frame loop only.
  static void SetStepped(bool stepped);
  static bool Stepped() { return _stepped.load(); }

 private:
  friend class TimedWorker;
  static void Subscribe(TimedWorker* worker);
  static void Unsubscribe(TimedWorker* worker);

  static inline std::atomic<double> _now{0.0};
#if defined(__EMSCRIPTEN__) && !defined(__EMSCRIPTEN_PTHREADS__)
  static inline std::atomic<bool> _stepped{true};  // the page has no other thread
#else
  static inline std::atomic<bool> _stepped{false};
#endif
  static inline std::mutex _mutex;
  static inline std::vector<TimedWorker*> _workers;
};

}  // namespace sdk
