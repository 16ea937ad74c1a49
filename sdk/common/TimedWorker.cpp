#include "sdk/common/TimedWorker.h"

#include <algorithm>
#include <chrono>
#include <limits>

#include "sdk/common/StandInClock.h"

namespace sdk {

void StandInClock::Advance(double seconds) {
  // Sequentially consistent with the workers' next due times: either this sees a task posted
  // meanwhile, or the worker, woken by that post, sees the new time.
  if (seconds > 0) _now.store(_now.load(std::memory_order_relaxed) + seconds);
  const double now = _now.load();
  // Kept from frame to frame: a frame allocates nothing here once it has its room.
  static std::vector<TimedWorker*> due;
  due.clear();
  {
    std::lock_guard lock(_mutex);
    for (TimedWorker* worker : _workers)
      if (worker->DueBy(now)) due.push_back(worker);
  }
  // Stepped, the tasks run here; without the clock's lock, since a task may make a worker.
  for (TimedWorker* worker : due) {
#if defined(__EMSCRIPTEN__) && !defined(__EMSCRIPTEN_PTHREADS__)
    worker->Wake();
#else
    if (Stepped())
      worker->RunDueHere();
    else
      worker->Wake();
#endif
  }
}

void StandInClock::SetStepped(bool stepped) {
#if defined(__EMSCRIPTEN__) && !defined(__EMSCRIPTEN_PTHREADS__)
  (void)stepped;  // the page is always stepped
#else
  _stepped.store(stepped);
  std::vector<TimedWorker*> workers;
  {
    std::lock_guard lock(_mutex);
    workers = _workers;
  }
  for (TimedWorker* worker : workers) {
    if (stepped)
      worker->WaitForThreadIdle();
    else
      worker->Wake();  // the tasks that fell due meanwhile are the thread's again
  }
#endif
}

void StandInClock::Subscribe(TimedWorker* worker) {
  std::lock_guard lock(_mutex);
  _workers.push_back(worker);
}

void StandInClock::Unsubscribe(TimedWorker* worker) {
  std::lock_guard lock(_mutex);
  std::erase(_workers, worker);
}

#if defined(__EMSCRIPTEN__) && !defined(__EMSCRIPTEN_PTHREADS__)
// The browser page has one thread: a task runs on it as soon as it falls due, from the call that
// posts it or from the frame that moves the stand-in clock past its time. The order, and a task
// running before the call that posted it returns, stay as on a phone.
// The clock looks at this worker every frame (its next due time reads as always reached).
TimedWorker::TimedWorker() : _nextDue(0) { StandInClock::Subscribe(this); }

TimedWorker::~TimedWorker() {
  StandInClock::Unsubscribe(this);
  _tasks = {};
}

void TimedWorker::Post(double delaySeconds, TimedTask task) {
  _tasks.push(Task{StandInClock::Now() + std::max(0.0, delaySeconds), _nextSequence++, std::move(task)});
  Wake();
}

void TimedWorker::Clear() { DropTasks(); }

bool TimedWorker::WaitIdle(double) {
  Wake();
  return true;
}

std::size_t TimedWorker::Pending() const { return _tasks.size(); }

void TimedWorker::Wake() {
  if (_running) return;  // a task posting another: the walk below reaches it
  _running = true;
  while (DueLocked()) {
    TimedTask run = std::move(const_cast<Task&>(_tasks.top()).run);
    _tasks.pop();
    run();
  }
  _running = false;
}

bool TimedWorker::DueLocked() const { return !_tasks.empty() && _tasks.top().due <= StandInClock::Now(); }

void TimedWorker::Loop() {}
#else
TimedWorker::TimedWorker() : _nextDue(std::numeric_limits<double>::infinity()) {
  _thread = std::thread([this] { Loop(); });
  StandInClock::Subscribe(this);
}

TimedWorker::~TimedWorker() {
  StandInClock::Unsubscribe(this);
  {
    std::lock_guard lock(_mutex);
    _stop = true;
  }
  _wake.notify_all();
  _thread.join();
}

void TimedWorker::Post(double delaySeconds, TimedTask task) {
  {
    std::lock_guard lock(_mutex);
    _tasks.push(Task{StandInClock::Now() + std::max(0.0, delaySeconds), _nextSequence++, std::move(task)});
    NoteNextDueLocked();
  }
  if (StandInClock::Stepped()) {
    RunDueHere();
    return;
  }
  _wake.notify_all();
}

void TimedWorker::Clear() {
  std::unique_lock lock(_mutex);
  DropTasks();
  NoteNextDueLocked();
  // A task that clears its own worker (stepped, on this thread) does not wait for itself.
  if (_runningHere == std::this_thread::get_id()) return;
  _idle.wait(lock, [&] { return !_running; });
}

bool TimedWorker::WaitIdle(double timeoutSeconds) {
  if (StandInClock::Stepped()) {
    RunDueHere();
    return true;
  }
  std::unique_lock lock(_mutex);
  return _idle.wait_for(lock, std::chrono::duration<double>(timeoutSeconds), [&] { return !_running && !DueLocked(); });
}

bool TimedWorker::OnWorkerThread() const {
  const std::thread::id self = std::this_thread::get_id();
  if (self == _thread.get_id()) return true;
  std::lock_guard lock(_mutex);
  return _runningHere == self;
}

void TimedWorker::RunDueHere() {
  std::unique_lock lock(_mutex);
  // Already running them (a task posting another): that walk reaches the new one too.
  if (_runningHere != std::thread::id()) return;
  _idle.wait(lock, [&] { return !_running; });  // a task the thread took before the switch
  _runningHere = std::this_thread::get_id();
  while (DueLocked()) {
    TimedTask run = std::move(const_cast<Task&>(_tasks.top()).run);
    _tasks.pop();
    NoteNextDueLocked();
    _running = true;
    lock.unlock();
    run();
    run = nullptr;
    lock.lock();
    _running = false;
  }
  _runningHere = std::thread::id();
  _idle.notify_all();
}

void TimedWorker::WaitForThreadIdle() {
  std::unique_lock lock(_mutex);
  if (_runningHere == std::this_thread::get_id()) return;
  _idle.wait(lock, [&] { return !_running; });
}

std::size_t TimedWorker::Pending() const {
  std::lock_guard lock(_mutex);
  return _tasks.size();
}

void TimedWorker::Wake() {
  // Taking the lock orders the wake-up after a waiter's last look at the clock.
  { std::lock_guard lock(_mutex); }
  _wake.notify_all();
}

void TimedWorker::NoteNextDueLocked() {
  _nextDue.store(_tasks.empty() ? std::numeric_limits<double>::infinity() : _tasks.top().due);
}

bool TimedWorker::DueLocked() const { return !_tasks.empty() && _tasks.top().due <= StandInClock::Now(); }

void TimedWorker::Loop() {
  std::unique_lock lock(_mutex);
  for (;;) {
    // Stepped, the frame loop runs the tasks; this thread waits to be asked again.
    _wake.wait(lock, [&] { return _stop || (!StandInClock::Stepped() && !_running && DueLocked()); });
    if (_stop) break;
    TimedTask run = std::move(const_cast<Task&>(_tasks.top()).run);
    _tasks.pop();
    NoteNextDueLocked();
    _running = true;
    lock.unlock();
    run();
    run = nullptr;  // what the task held goes on this thread, before it counts as done
    lock.lock();
    _running = false;
    _idle.notify_all();
  }
  _running = false;
  _idle.notify_all();
}

#endif

}  // namespace sdk
