// A node of a scene: a name, an own active flag, a Transform and the components it owns.
// Objects are owned by their scene; create them with SceneObject::Create.
#pragma once

#include <memory>
#include <string>
#include <type_traits>
#include <utility>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/ComponentCast.h"
#include "engine/core/Object.h"
#include "engine/core/Transform.h"

namespace engine {

class Scene;

class SceneObject final : public Object {
 public:
  // Creates an active object under `parent` (keeping local placement) or, without a parent, at
  // the root of the scene being built, else of the active scene.
  static SceneObject* Create(std::string name, Transform* parent = nullptr);
  ~SceneObject() override;

  const std::string& Name() const { return _name; }
  void SetName(std::string name) { _name = std::move(name); }
  Transform& GetTransform() { return _transform; }
  const Transform& GetTransform() const { return _transform; }
  Scene& GetScene() const { return *_scene; }

  bool ActiveSelf() const { return _activeSelf; }
  bool ActiveInHierarchy() const { return _activeInHierarchy; }
  void SetActive(bool active);
  bool IsDestroyPending() const { return _destroyPending; }

  template <class T, class... Args>
  T* AddComponent(Args&&... args);

  // First component of type T (enabled or not), or null.
  template <class T>
  T* GetComponent() const {
    for (auto& c : _components)
      if (auto* t = ComponentCast<T>(c.get()); t && !c->IsDestroyPending()) return t;
    return nullptr;
  }

  // Components of type T on this object and its descendants, depth first in hierarchy order,
  // skipping inactive objects (and their subtrees).
  template <class T>
  void GetComponentsInChildren(std::vector<T*>& out) const {
    if (!_activeInHierarchy) return;
    for (auto& c : _components)
      if (auto* t = ComponentCast<T>(c.get()); t && !c->IsDestroyPending()) out.push_back(t);
    for (Transform* child : _transform.Children()) child->GetSceneObject().GetComponentsInChildren(out);
  }
  template <class T>
  std::vector<T*> GetComponentsInChildren() const {
    std::vector<T*> out;
    GetComponentsInChildren(out);
    return out;
  }

  const std::vector<std::unique_ptr<Component>>& Components() const { return _components; }

 private:
  friend class Transform;
  friend class Scene;
  friend class Engine;
  SceneObject(std::string name, Scene& scene);

  void AttachComponent(std::unique_ptr<Component> component, bool hasUpdate, bool hasStart);
  void ReparentInto(Transform* parent);
  void MoveToScene(Scene& scene);
  void RefreshActiveInHierarchy();

  // On a cache line of its own (objects are allocated aligned to it): the frame steps of
  // moving things read and write little else.
  alignas(64) Transform _transform;
  std::string _name;
  Scene* _scene;
  std::vector<std::unique_ptr<Component>> _components;
  bool _activeSelf = true;
  bool _activeInHierarchy = true;
  bool _destroyPending = false;
  bool _removing = false;
};

// Whether T declares its own Update / Start. It is a friend of Component, so the base's
// protected members are visible here; a member that T redeclares as non-public is not, which
// also means it is T's own.
struct ComponentTraits {
  template <class T>
  static constexpr bool OverridesUpdate() {
    if constexpr (requires { &T::Update; })
      return !std::is_same_v<decltype(&T::Update), void (Component::*)()>;
    else
      return true;
  }
  template <class T>
  static constexpr bool OverridesStart() {
    if constexpr (requires { &T::Start; })
      return !std::is_same_v<decltype(&T::Start), void (Component::*)()>;
    else
      return true;
  }
};

template <class T, class... Args>
T* SceneObject::AddComponent(Args&&... args) {
  static_assert(std::is_base_of_v<Component, T>, "AddComponent needs a Component");
  auto component = std::make_unique<T>(std::forward<Args>(args)...);
  T* raw = component.get();
  AttachComponent(std::move(component), ComponentTraits::OverridesUpdate<T>(), ComponentTraits::OverridesStart<T>());
  return raw;
}

template <class T>
T* Component::GetComponent() const {
  return _object->GetComponent<T>();
}

}  // namespace engine
