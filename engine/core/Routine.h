// Routines: resumable per-frame procedures written as C++20 coroutines.
//
//   Routine CoBlink() {
//     for (;;) { Show(); co_await WaitForSeconds{0.5f}; Hide(); co_await NextFrame{}; }
//   }
//   StartRoutine(CoBlink());          // on a Component: the first step runs at once
//   co_await CoOther();               // inside a routine: run another, resume when it ends
//
// Waits: WaitForSeconds (scaled game time; stands still at time scale 0), NextFrame (resumes in
// the next frame's routine step), EndOfFrame (after this frame's render). A routine ends with the
// component that started it and never resumes after that component is destroyed.
#pragma once

#include <coroutine>
#include <cstdint>
#include <utility>

namespace engine {

class Component;
struct LifeToken;

enum class RoutineWait : uint8_t { None, Seconds, NextFrame, EndOfFrame };

// Shared by a started routine and every routine it awaits.
struct RoutineContext {
  Component* component = nullptr;
  LifeToken* owner = nullptr;
  uint64_t ownerGeneration = 0;
  std::coroutine_handle<> root;
  std::coroutine_handle<> resume;  // the innermost suspended frame
  // A frame that suspended to hand over to another (a routine it awaits, or the one awaiting it
  // when it ends) names it here, and the scheduler resumes that one next. Handing over through
  // the scheduler instead of from inside the suspending frame keeps the stack flat without
  // relying on tail calls, which not every target has (older browsers' WebAssembly).
  std::coroutine_handle<> handOver;
  RoutineWait wait = RoutineWait::None;
  double wakeTime = 0;
  uint64_t stamp = 0;
  bool done = false;
  bool failed = false;
};

class Routine {
 public:
  struct promise_type;
  using Handle = std::coroutine_handle<promise_type>;

  struct FinalAwaiter {
    bool await_ready() const noexcept { return false; }
    void await_suspend(Handle h) noexcept;
    void await_resume() const noexcept {}
  };

  struct promise_type {
    RoutineContext own;
    RoutineContext* context = nullptr;
    std::coroutine_handle<> continuation;

    Routine get_return_object() { return Routine{Handle::from_promise(*this)}; }
    std::suspend_always initial_suspend() noexcept { return {}; }
    FinalAwaiter final_suspend() noexcept { return {}; }
    void return_void() {}
    void unhandled_exception();
  };

  Routine() = default;
  Routine(Routine&& o) noexcept : _h(std::exchange(o._h, nullptr)) {}
  Routine& operator=(Routine&& o) noexcept {
    if (this != &o) {
      if (_h) _h.destroy();
      _h = std::exchange(o._h, nullptr);
    }
    return *this;
  }
  Routine(const Routine&) = delete;
  Routine& operator=(const Routine&) = delete;
  ~Routine() {
    if (_h) _h.destroy();
  }

  // Awaiting a routine runs it inside the caller: its first step at once, the caller resumes
  // in the step in which it ends.
  bool await_ready() const noexcept { return !_h || _h.done(); }
  void await_suspend(Handle parent) noexcept {
    _h.promise().context = parent.promise().context;
    _h.promise().continuation = parent;
    parent.promise().context->handOver = _h;
  }
  void await_resume() const noexcept {}

  Handle Release() { return std::exchange(_h, nullptr); }

 private:
  explicit Routine(Handle h) : _h(h) {}
  Handle _h;
};

struct WaitForSeconds {
  float seconds;
  bool await_ready() const noexcept { return false; }
  void await_suspend(Routine::Handle h) const;
  void await_resume() const noexcept {}
};

struct NextFrame {
  bool await_ready() const noexcept { return false; }
  void await_suspend(Routine::Handle h) const;
  void await_resume() const noexcept {}
};

struct EndOfFrame {
  bool await_ready() const noexcept { return false; }
  void await_suspend(Routine::Handle h) const;
  void await_resume() const noexcept {}
};

}  // namespace engine
