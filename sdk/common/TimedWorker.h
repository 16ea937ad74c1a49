// A thread of a stand-in's own that runs posted tasks in the order they fall due on the
// stand-in clock (ties in posting order): the ads network's callback thread and the simulated
// Android UI thread. A task whose time has come runs at once, possibly before the call that
// posted it has returned. When the clock is stepped (StandInClock::SetStepped), the frame loop
// runs the tasks instead, in the same order.
#pragma once

#include <atomic>
#include <condition_variable>
#include <cstdint>
#include <functional>
#include <mutex>
#include <queue>
#include <string>
#include <thread>
#include <vector>

#include "engine/core/InplaceFunction.h"

namespace sdk {

// A posted task keeps what it captures inside itself: posting allocates nothing, so an advert
// closed in the middle of a run (a slow network's interstitial, on a busy phone) costs the run
// frame no allocation.
using TimedTask = engine::InplaceFunction<void(), 48>;

class TimedWorker {
 public:
  TimedWorker();
  ~TimedWorker();  // drops what has not run yet and joins the thread
  TimedWorker(const TimedWorker&) = delete;
  TimedWorker& operator=(const TimedWorker&) = delete;

  // Runs `task` on the worker once `delaySeconds` of stand-in time have passed (0: now).
  void Post(double delaySeconds, TimedTask task);
  // Forgets every task not yet started; waits for a running one to end.
  void Clear();
  // Waits (real time, at most `timeoutSeconds`) until no task that is due is waiting or running.
  // True when that happened. Tests and the frame loop's hand-offs only.
  bool WaitIdle(double timeoutSeconds = 5.0);
#if defined(__EMSCRIPTEN__) && !defined(__EMSCRIPTEN_PTHREADS__)
  bool OnWorkerThread() const { return _running; }  // the page's one thread, inside a task
#else
  // The worker's own thread, or (stepped) the frame loop while it runs one of the tasks.
  bool OnWorkerThread() const;
#endif
  // How many tasks are waiting, due or not.
  std::size_t Pending() const;

 private:
  friend class StandInClock;
  struct Task {
    double due;
    uint64_t sequence;
    TimedTask run;
  };
  struct Later {
    bool operator()(const Task& a, const Task& b) const { return a.due != b.due ? a.due > b.due : a.sequence > b.sequence; }
  };

  void Wake();
  // Stepped: runs the tasks that are due now on this thread, in order, and those they post.
  void RunDueHere();
  // Stepped: waits until the worker's thread runs no task.
  void WaitForThreadIdle();
  // Whether a task falls due by `now`: the clock wakes only such workers, so an idle worker
  // sleeps through the frames instead of being woken at every one.
  bool DueBy(double now) const { return _nextDue.load() <= now; }
  void Loop();
  bool DueLocked() const;
  void NoteNextDueLocked();

  mutable std::mutex _mutex;
  std::condition_variable _wake;
  std::condition_variable _idle;
  // Room for more tasks than ever wait at once, kept when they are cleared: posting grows nothing.
  static constexpr std::size_t RESERVED_TASKS = 32;
  static std::vector<Task> ReservedTasks() {
    std::vector<Task> room;
    room.reserve(RESERVED_TASKS);
    return room;
  }
  void DropTasks() {
    while (!_tasks.empty()) _tasks.pop();
  }
  std::priority_queue<Task, std::vector<Task>, Later> _tasks{Later{}, ReservedTasks()};
  uint64_t _nextSequence = 0;
  // The earliest task's due time, infinity when none waits. Written under _mutex, read by the
  // clock without it; it may be early (a needless wake-up), never late.
  std::atomic<double> _nextDue;
  bool _running = false;
#if !defined(__EMSCRIPTEN__) || defined(__EMSCRIPTEN_PTHREADS__)
  bool _stop = false;
  // Stepped: the thread running the due tasks here (the frame loop), while it does.
  std::thread::id _runningHere;
  std::thread _thread;
#endif
};

}  // namespace sdk
