// A callable with its captures stored inside the object: no heap allocation, so callbacks can be
// made in the per-frame path. A callable too large for the buffer fails to compile.
#pragma once

#include <cstddef>
#include <new>
#include <type_traits>
#include <utility>

namespace engine {

// Declared without a body, so a Signature that is not of the form R(Args...) names an incomplete
// type.
template <class Signature, std::size_t Capacity = 48>
class InplaceFunction;

template <class R, class... Args, std::size_t Capacity>
class InplaceFunction<R(Args...), Capacity> {
 public:
  InplaceFunction() = default;
  InplaceFunction(std::nullptr_t) {}

  // Without the enable_if, copying a non-const InplaceFunction would pick this template over the
  // copy constructor and try to store the object inside itself.
  template <class F, class = std::enable_if_t<!std::is_same_v<std::decay_t<F>, InplaceFunction>>>
  InplaceFunction(F&& f) {
    using Fn = std::decay_t<F>;
    static_assert(sizeof(Fn) <= Capacity, "callable captures too much for InplaceFunction");
    static_assert(alignof(Fn) <= alignof(std::max_align_t));
    new (_storage) Fn(std::forward<F>(f));
    // Both captureless lambdas become plain function pointers. They carry the knowledge of Fn that
    // the object's own type no longer has once the constructor returns.
    _invoke = [](void* s, Args... args) -> R { return (*static_cast<Fn*>(s))(std::forward<Args>(args)...); };
    _manage = [](void* dst, void* src, Op op) {
      switch (op) {
        case Op::Copy: new (dst) Fn(*static_cast<const Fn*>(src)); break;
        case Op::Move: new (dst) Fn(std::move(*static_cast<Fn*>(src))); break;
        case Op::Destroy: static_cast<Fn*>(dst)->~Fn(); break;
      }
    };
  }

  InplaceFunction(const InplaceFunction& o) { CopyFrom(o); }
  InplaceFunction(InplaceFunction&& o) noexcept { MoveFrom(o); }
  InplaceFunction& operator=(const InplaceFunction& o) {
    if (this != &o) {
      Reset();
      CopyFrom(o);
    }
    return *this;
  }
  InplaceFunction& operator=(InplaceFunction&& o) noexcept {
    if (this != &o) {
      Reset();
      MoveFrom(o);
    }
    return *this;
  }
  ~InplaceFunction() { Reset(); }

  explicit operator bool() const { return _invoke != nullptr; }
  // Must not be called while empty, because _invoke is then null. The call is const, yet a mutable
  // callable can still change its captures in _storage.
  R operator()(Args... args) const { return _invoke(const_cast<unsigned char*>(_storage), std::forward<Args>(args)...); }

  void Reset() {
    if (_manage) _manage(_storage, nullptr, Op::Destroy);
    _invoke = nullptr;
    _manage = nullptr;
  }

 private:
  enum class Op { Copy, Move, Destroy };
  void CopyFrom(const InplaceFunction& o) {
    // The pointers are set after the copy, so if the callable's copy constructor throws, this
    // object stays empty and Reset will not destroy a callable that was never built.
    if (o._manage) o._manage(_storage, const_cast<unsigned char*>(o._storage), Op::Copy);
    _invoke = o._invoke;
    _manage = o._manage;
  }
  void MoveFrom(InplaceFunction& o) {
    if (o._manage) o._manage(_storage, o._storage, Op::Move);
    _invoke = o._invoke;
    _manage = o._manage;
    // The moved-from callable still needs its destructor; Reset runs it and leaves the source
    // empty.
    o.Reset();
  }

  alignas(std::max_align_t) unsigned char _storage[Capacity];
  R (*_invoke)(void*, Args...) = nullptr;
  void (*_manage)(void*, void*, Op) = nullptr;
};

}  // namespace engine
