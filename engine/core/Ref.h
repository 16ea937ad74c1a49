// engine::Ref<T>: a weak reference to an engine object. It reads null once the target has been
// destroyed (after the frame's deferred destroys), so holders never touch a dead object.
#pragma once

#include <utility>

#include "engine/core/LifeToken.h"

namespace engine {

// Holds a count on the target's token, not on the target, so a Ref never keeps an object alive.
template <class T>
class Ref {
 public:
  Ref() = default;
  Ref(std::nullptr_t) {}
  Ref(T* target) : _ptr(target), _token(target ? target->Token() : nullptr) { Retain(); }
  Ref(const Ref& o) : _ptr(o._ptr), _token(o._token) { Retain(); }
  Ref(Ref&& o) noexcept : _ptr(std::exchange(o._ptr, nullptr)), _token(std::exchange(o._token, nullptr)) {}
  // Goes through Get, so converting from a Ref whose target is dead gives an empty Ref that holds
  // no token.
  template <class U>
  Ref(const Ref<U>& o) : _ptr(o.Get()), _token(_ptr ? o.TokenUnchecked() : nullptr) { Retain(); }
  ~Ref() { ReleaseToken(); }

  Ref& operator=(const Ref& o) {
    // Without this check, ReleaseToken would clear the very fields about to be copied.
    if (this != &o) {
      ReleaseToken();
      _ptr = o._ptr;
      _token = o._token;
      Retain();
    }
    return *this;
  }
  Ref& operator=(Ref&& o) noexcept {
    if (this != &o) {
      ReleaseToken();
      _ptr = std::exchange(o._ptr, nullptr);
      _token = std::exchange(o._token, nullptr);
    }
    return *this;
  }
  Ref& operator=(T* target) { return *this = Ref(target); }

  // The held count keeps the token valid after the object is gone, so liveness is read without
  // touching the object.
  T* Get() const { return (_token && _token->alive) ? _ptr : nullptr; }
  T* operator->() const { return Get(); }
  T& operator*() const { return *Get(); }
  explicit operator bool() const { return Get() != nullptr; }
  // A Ref to a dead target compares equal to null.
  bool operator==(const T* p) const { return Get() == p; }
  LifeToken* TokenUnchecked() const { return _token; }

 private:
  void Retain() {
    if (_token) _token->Retain();
  }
  void ReleaseToken() {
    // This may delete the token, so the pointer is cleared right after.
    if (_token) _token->Release();
    _token = nullptr;
    _ptr = nullptr;
  }

  // Can dangle once the target dies; read it through Get.
  T* _ptr = nullptr;
  LifeToken* _token = nullptr;
};

}  // namespace engine
