// Keeps the started routines and resumes them at their points of the frame.
#pragma once

#include <cstddef>
#include <vector>

#include "engine/core/Routine.h"

namespace engine {

class RoutineScheduler {
 public:
  RoutineScheduler() {
    _live.reserve(1024);
    _finished.reserve(64);
  }
  ~RoutineScheduler();
  RoutineScheduler(const RoutineScheduler&) = delete;
  RoutineScheduler& operator=(const RoutineScheduler&) = delete;

  void Start(Component& owner, Routine routine);
  void Wait(RoutineContext& context, RoutineWait wait, double wakeTime);

  // Frame step: resume routines waiting for the next frame or whose seconds have run out.
  void ResumeTimed(double scaledTime);
  // After the render: resume routines waiting for the end of the frame.
  void ResumeEndOfFrame();
  // Destroys every routine (engine shutdown).
  void Clear();

  double ScaledTime() const { return _time; }
  std::size_t LiveCount() const;

 private:
  bool OwnerAlive(const RoutineContext& c) const;
  static void Run(RoutineContext& context, std::coroutine_handle<> h);
  void Resume(bool timed);
  void Compact();

  std::vector<RoutineContext*> _live;
  std::vector<std::coroutine_handle<>> _finished;
  uint64_t _stamp = 0;
  double _time = 0;
};

}  // namespace engine
