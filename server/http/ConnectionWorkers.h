// The threads that read requests and write answers, one connection each at a time, with a
// bounded line of accepted connections waiting for one. When the line is full the listening
// thread waits, new connections stay in the kernel's backlog, and nothing grows.
#pragma once

#include <httplib.h>

#include <condition_variable>
#include <cstddef>
#include <deque>
#include <functional>
#include <mutex>
#include <thread>
#include <vector>

namespace server {

class ConnectionWorkers final : public httplib::TaskQueue {
 public:
  ConnectionWorkers(int threads, std::size_t waitingCapacity);
  ~ConnectionWorkers() override;

  void enqueue(std::function<void()> task) override;
  // Lets every accepted connection be answered, then joins the threads.
  void shutdown() override;

 private:
  void Work();

  std::size_t _capacity;
  std::mutex _mutex;
  std::condition_variable _taskReady;
  std::condition_variable _roomFreed;
  std::deque<std::function<void()>> _tasks;
  bool _stopping = false;
  std::vector<std::thread> _threads;
};

}  // namespace server
