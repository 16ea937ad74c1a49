// Base of the services of which the app keeps exactly one live instance. Instance() returns
// the cached one or searches the loaded scenes for it; it never creates one. A copy that a later
// scene brings destroys itself (the component only) at its creation.
#pragma once

#include "engine/core/Component.h"
#include "engine/core/Lifetime.h"
#include "engine/core/Ref.h"

namespace snowlark {

template <class T>
class SingletonBehaviour : public engine::Component {
 public:
  static T* Instance() {
    if (!_instance) _instance = engine::FindFirstObjectByType<T>();
    return _instance.Get();
  }

 protected:
  void Awake() override { DestroyIfDuplicate(); }

  // The duplicate check every service's creation step begins with: true when this component
  // is not the live instance, in which case it has been destroyed and must do nothing more.
  bool DestroyIfDuplicate() {
    if (Instance() == static_cast<T*>(this)) return false;
    engine::Destroy(this);
    return true;
  }

 private:
  // Per thread, as the engine whose scenes it searches.
  static inline thread_local engine::Ref<T> _instance;
};

}  // namespace snowlark
