// The play-backs waiting for a CPU: a fixed number of worker threads and a queue of bounded
// length. A submission that finds the queue full is turned away at once (the API answers 503),
// so a flood of submissions costs a refusal each, never memory.
#pragma once

#include <condition_variable>
#include <cstddef>
#include <deque>
#include <future>
#include <mutex>
#include <optional>
#include <string>
#include <thread>
#include <vector>

#include "server/verify/RunVerifier.h"

namespace server {

class VerificationQueue {
 public:
  VerificationQueue(RunVerifier& verifier, VerifyLimits limits, int workers, std::size_t capacity);
  ~VerificationQueue();
  VerificationQueue(const VerificationQueue&) = delete;
  VerificationQueue& operator=(const VerificationQueue&) = delete;

  // The play-back's verdict to come, or none when the queue is full or shutting down.
  std::optional<std::future<Verdict>> Submit(std::string replay);

  // Stops taking submissions, lets the workers finish every one already taken, and joins them.
  void Shutdown();

  std::size_t Waiting() const;
  std::size_t Capacity() const { return _capacity; }
  int Workers() const { return static_cast<int>(_threads.size()); }

 private:
  struct Job {
    std::string replay;
    std::promise<Verdict> verdict;
  };
  void Work();

  RunVerifier& _verifier;
  VerifyLimits _limits;
  std::size_t _capacity;
  mutable std::mutex _mutex;
  std::condition_variable _wake;
  std::deque<Job> _jobs;
  bool _stopping = false;
  std::vector<std::thread> _threads;
};

}  // namespace server
