// Destroying objects and keeping them across scene loads; finding components.
#pragma once

#include "engine/core/Component.h"
#include "engine/core/CoreServices.h"
#include "engine/core/Scene.h"
#include "engine/core/SceneObject.h"

namespace engine {

// Deferred to the end of the frame; until then the target still exists but gets no more frame
// steps. From then on every Ref to it reads null.
void Destroy(SceneObject* object);
void Destroy(Component* component);

// Moves the object's whole hierarchy into the persistent scene, which no load unloads.
void DontDestroyOnLoad(SceneObject* object);

// First enabled component of type T on an active object in the loaded scenes, or null.
template <class T>
T* FindFirstObjectByType() {
  for (const auto& scene : CoreServices::Current().LoadedScenes())
    for (const auto& object : scene->Objects()) {
      if (!object->ActiveInHierarchy() || object->IsDestroyPending()) continue;
      for (const auto& c : object->Components())
        if (auto* t = ComponentCast<T>(c.get()); t && t->IsActiveAndEnabled()) return t;
    }
  return nullptr;
}

}  // namespace engine
