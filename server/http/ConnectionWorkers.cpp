/*
 * Runs queued tasks on a fixed set of threads, with a bounded queue between them and the callers
 * of enqueue. Shutdown lets the workers empty the queue before they end.
 */
#include "server/http/ConnectionWorkers.h"

#include <algorithm>

namespace server {

// At least one thread and one place: with no room at all, enqueue would wait forever.
ConnectionWorkers::ConnectionWorkers(int threads, std::size_t waitingCapacity) : _capacity(std::max<std::size_t>(1, waitingCapacity)) {
  for (int i = 0; i < std::max(1, threads); ++i) _threads.emplace_back([this] { Work(); });
}

ConnectionWorkers::~ConnectionWorkers() { shutdown(); }

void ConnectionWorkers::enqueue(std::function<void()> task) {
  {
    std::unique_lock lock(_mutex);
    // A full queue blocks the caller until a worker takes a task.
    _roomFreed.wait(lock, [this] { return _tasks.size() < _capacity; });
    _tasks.push_back(std::move(task));
  }
  _taskReady.notify_one();
}

void ConnectionWorkers::Work() {
  for (;;) {
    std::function<void()> task;
    {
      std::unique_lock lock(_mutex);
      _taskReady.wait(lock, [this] { return _stopping || !_tasks.empty(); });
      // Empty here can only mean stopping.
      if (_tasks.empty()) return;
      task = std::move(_tasks.front());
      _tasks.pop_front();
    }
    // The lock is released by now, so tasks run side by side.
    _roomFreed.notify_one();
    task();
  }
}

void ConnectionWorkers::shutdown() {
  {
    std::lock_guard lock(_mutex);
    _stopping = true;
  }
  _taskReady.notify_all();
  for (std::thread& thread : _threads)
    if (thread.joinable() && thread.get_id() != std::this_thread::get_id()) thread.join();
  _threads.clear();
}

}  // namespace server
