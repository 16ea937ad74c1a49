#include "engine/core/Routine.h"

#include <exception>
#include <string>

#include "engine/core/Component.h"
#include "engine/core/CoreServices.h"
#include "engine/core/Log.h"
#include "engine/core/RoutineScheduler.h"

namespace engine {

namespace {
// Frame times add up with rounding; without a little slack, a 1 s wait at a fixed 1/60 s
// would sometimes take 61 frames.
constexpr double SECONDS_TOLERANCE = 1e-5;
}  // namespace

void Routine::FinalAwaiter::await_suspend(Handle h) noexcept {
  promise_type& p = h.promise();
  if (p.continuation && !p.context->failed)
    p.context->handOver = p.continuation;
  else
    p.context->done = true;
}

// Resumes `h`, then every frame it hands over to, until one waits or the routine ends.
void RoutineScheduler::Run(RoutineContext& context, std::coroutine_handle<> h) {
  while (h) {
    context.handOver = nullptr;
    h.resume();
    h = context.handOver;
  }
}

void Routine::promise_type::unhandled_exception() {
  // An error escaping a routine ends the whole routine, as it would end a frame step.
  try {
    throw;
  } catch (const std::exception& e) {
    LogError(std::string("a routine stopped on an error: ") + e.what());
  } catch (...) {
    LogError("a routine stopped on an unknown error");
  }
  if (context) context->failed = true;
}

void WaitForSeconds::await_suspend(Routine::Handle h) const {
  RoutineScheduler& s = CoreServices::Current().Routines();
  s.Wait(*h.promise().context, RoutineWait::Seconds, s.ScaledTime() + seconds);
  h.promise().context->resume = h;
}

void NextFrame::await_suspend(Routine::Handle h) const {
  CoreServices::Current().Routines().Wait(*h.promise().context, RoutineWait::NextFrame, 0);
  h.promise().context->resume = h;
}

void EndOfFrame::await_suspend(Routine::Handle h) const {
  CoreServices::Current().Routines().Wait(*h.promise().context, RoutineWait::EndOfFrame, 0);
  h.promise().context->resume = h;
}

RoutineScheduler::~RoutineScheduler() { Clear(); }

void RoutineScheduler::Start(Component& owner, Routine routine) {
  Routine::Handle h = routine.Release();
  if (!h) return;
  RoutineContext& c = h.promise().own;
  h.promise().context = &c;
  c.component = &owner;
  c.owner = owner.Token();
  c.owner->Retain();
  c.ownerGeneration = owner._routineGeneration;
  c.root = h;
  c.resume = h;
  _live.push_back(&c);
  Run(c, h);  // a routine that ends here is dropped at the next pass
}

void RoutineScheduler::Wait(RoutineContext& context, RoutineWait wait, double wakeTime) {
  context.wait = wait;
  context.wakeTime = wakeTime;
  context.stamp = _stamp++;
}

bool RoutineScheduler::OwnerAlive(const RoutineContext& c) const {
  // A component waiting for its deferred destroy gets no more steps, routines included.
  return c.owner->alive && !c.component->_destroyPending && c.component->_routineGeneration == c.ownerGeneration;
}

void RoutineScheduler::Resume(bool timed) {
  const uint64_t limit = _stamp;  // waits begun during this pass belong to a later one
  const std::size_t count = _live.size();
  for (std::size_t i = 0; i < count; ++i) {
    RoutineContext* c = _live[i];
    if (c->done) continue;
    if (!OwnerAlive(*c)) {
      c->done = true;
      continue;
    }
    if (c->stamp >= limit) continue;
    bool ready = timed ? (c->wait == RoutineWait::NextFrame || (c->wait == RoutineWait::Seconds && _time + SECONDS_TOLERANCE >= c->wakeTime))
                       : c->wait == RoutineWait::EndOfFrame;
    if (!ready) continue;
    c->wait = RoutineWait::None;
    Run(*c, c->resume);
  }
  Compact();
}

void RoutineScheduler::ResumeTimed(double scaledTime) {
  _time = scaledTime;
  Resume(true);
}

void RoutineScheduler::ResumeEndOfFrame() { Resume(false); }

void RoutineScheduler::Compact() {
  std::size_t kept = 0;
  for (RoutineContext* c : _live) {
    if (!c->done && OwnerAlive(*c)) {
      _live[kept++] = c;
    } else {
      c->owner->Release();
      _finished.push_back(c->root);
    }
  }
  _live.resize(kept);
  // Destroying a frame runs its locals' destructors; do it after the list is consistent.
  for (std::size_t i = 0; i < _finished.size(); ++i) _finished[i].destroy();
  _finished.clear();
}

void RoutineScheduler::Clear() {
  for (RoutineContext* c : _live) c->done = true;
  Compact();
}

std::size_t RoutineScheduler::LiveCount() const {
  std::size_t n = 0;
  for (const RoutineContext* c : _live)
    if (!c->done && OwnerAlive(*c)) ++n;
  return n;
}

}  // namespace engine
