/*
 * Queues file writes for one worker thread, or makes them on the spot when no thread could be
 * started. Write, Flush, the destructor and Work share one mutex and one condition variable, so
 * each change wakes all waiters and each rechecks its own condition.
 */
#include "game/replay/ReplayFileWriter.h"

#include <system_error>

#include "engine/app/Errors.h"
#include "engine/app/Files.h"
#include "engine/core/Log.h"

namespace snowlark {

ReplayFileWriter::ReplayFileWriter() {
  try {
    _thread = std::thread([this] { Work(); });
  } catch (const std::system_error&) {
    // No threads here: each write is made when it is asked for.
  }
}

ReplayFileWriter::~ReplayFileWriter() {
  {
    std::lock_guard lock(_mutex);
    _stopping = true;
  }
  _changed.notify_all();
  if (_thread.joinable()) _thread.join();
}

void ReplayFileWriter::WriteNow(const Job& job) {
  try {
    engine::Files::Replace(job.path, job.bytes);
  } catch (const engine::EngineError& e) {
    engine::LogError(std::string("a replay could not be written: ") + e.what());
  }
}

void ReplayFileWriter::Write(std::string path, std::string bytes) {
  if (!_thread.joinable()) {
    WriteNow({std::move(path), std::move(bytes)});
    return;
  }
  {
    std::lock_guard lock(_mutex);
    // A write of the same file still waiting takes the newest bytes instead.
    for (Job& waiting : _jobs)
      if (waiting.path == path) {
        // The job keeps its place in the queue, and its worker was already notified. A job being
        // written has left the queue, so newer bytes for it are queued behind.
        waiting.bytes = std::move(bytes);
        return;
      }
    _jobs.push_back({std::move(path), std::move(bytes)});
  }
  _changed.notify_all();
}

void ReplayFileWriter::Flush() {
  std::unique_lock lock(_mutex);
  // An empty queue is not enough: the last job leaves it before its bytes are written.
  _changed.wait(lock, [&] { return _jobs.empty() && !_busy; });
}

void ReplayFileWriter::Work() {
  std::unique_lock lock(_mutex);
  for (;;) {
    _changed.wait(lock, [&] { return _stopping || !_jobs.empty(); });
    if (_jobs.empty()) return;  // stopping, and all written
    Job job = std::move(_jobs.front());
    _jobs.pop_front();
    _busy = true;
    // Unlocked during the disk write, so that Write never waits on it.
    lock.unlock();
    WriteNow(job);
    lock.lock();
    _busy = false;
    _changed.notify_all();
  }
}

}  // namespace snowlark
