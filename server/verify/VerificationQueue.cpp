/*
 * Hands replays to a fixed set of worker threads through one deque of limited length, and gives
 * each accepted caller a future for the verdict. Submit appends a job and wakes one worker; Work
 * takes jobs from the front and runs the verifier outside the lock, so play-backs can overlap.
 */
#include "server/verify/VerificationQueue.h"

#include <algorithm>
#include <exception>

namespace server {

VerificationQueue::VerificationQueue(RunVerifier& verifier, VerifyLimits limits, int workers, std::size_t capacity)
    : _verifier(verifier), _limits(limits), _capacity(capacity) {
  for (int i = 0; i < std::max(1, workers); ++i) _threads.emplace_back([this] { Work(); });
}

VerificationQueue::~VerificationQueue() { Shutdown(); }

std::optional<std::future<Verdict>> VerificationQueue::Submit(std::string replay) {
  std::future<Verdict> future;
  {
    std::lock_guard lock(_mutex);
    if (_stopping || _jobs.size() >= _capacity) return std::nullopt;
    Job& job = _jobs.emplace_back();
    job.replay = std::move(replay);
    // Taken under the lock: once it is released, a worker may move the job out and pop it, which
    // leaves this reference dangling.
    future = job.verdict.get_future();
  }
  _wake.notify_one();
  return future;
}

void VerificationQueue::Work() {
  for (;;) {
    Job job;
    {
      std::unique_lock lock(_mutex);
      _wake.wait(lock, [this] { return _stopping || !_jobs.empty(); });
      if (_jobs.empty()) return;  // stopping, and nothing left to finish
      job = std::move(_jobs.front());
      _jobs.pop_front();
    }
    try {
      job.verdict.set_value(_verifier.Verify(job.replay, _limits));
    } catch (...) {
      // A verifier that throws fails only its own job: the exception reaches the caller through
      // the future, and the thread goes on.
      job.verdict.set_exception(std::current_exception());
    }
  }
}

void VerificationQueue::Shutdown() {
  {
    std::lock_guard lock(_mutex);
    _stopping = true;
  }
  _wake.notify_all();
  for (std::thread& thread : _threads)
    if (thread.joinable()) thread.join();
}

std::size_t VerificationQueue::Waiting() const {
  std::lock_guard lock(_mutex);
  return _jobs.size();
}

}  // namespace server
