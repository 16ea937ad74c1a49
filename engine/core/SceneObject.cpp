/*
 * Creates scene objects, attaches their components and keeps their scene and active flag in step
 * with the transform tree. A scene owns its objects in one flat list, while parent links live in
 * Transform. Transform::SetParent calls back here twice: ReparentInto before relinking, to move
 * ownership, and RefreshActiveInHierarchy after it.
 */
#include "engine/core/SceneObject.h"

#include <algorithm>

#include "engine/core/CoreServices.h"

namespace engine {

SceneObject* SceneObject::Create(std::string name, Transform* parent) {
  CoreServices& engine = CoreServices::Current();
  Scene& scene = parent ? parent->GetSceneObject().GetScene() : engine.CreationScene();
  auto object = std::unique_ptr<SceneObject>(new SceneObject(std::move(name), scene));
  SceneObject* raw = object.get();
  scene._objects.push_back(std::move(object));
  if (parent) raw->_transform.SetParent(parent, false);
  return raw;
}

SceneObject::SceneObject(std::string name, Scene& scene) : _transform(*this), _name(std::move(name)), _scene(&scene) {}

SceneObject::~SceneObject() = default;

void SceneObject::AttachComponent(std::unique_ptr<Component> component, bool hasUpdate, bool hasStart) {
  Component& c = *component;
  c._object = this;
  c._transform = &_transform;
  c._hasUpdate = hasUpdate;
  c._hasStart = hasStart;
  _components.push_back(std::move(component));
  // Notified last, when the component already has its object, transform and flags and is in
  // _components.
  CoreServices::Current().OnComponentAttached(c);
}

void SceneObject::SetActive(bool active) {
  if (_activeSelf == active) return;
  _activeSelf = active;
  RefreshActiveInHierarchy();
}

void SceneObject::RefreshActiveInHierarchy() {
  Transform* parent = _transform.Parent();
  bool now = _activeSelf && (!parent || parent->GetSceneObject()._activeInHierarchy);
  // An unchanged flag ends the walk: descendants depend on what is above them only through this
  // value.
  if (now == _activeInHierarchy) return;
  _activeInHierarchy = now;
  if (!_destroyPending) CoreServices::Current().OnObjectActiveChanged(*this);
  for (std::size_t i = 0; i < _transform.ChildCount(); ++i) _transform.GetChild(i)->GetSceneObject().RefreshActiveInHierarchy();
}

void SceneObject::ReparentInto(Transform* parent) {
  if (!parent) return;
  Scene& target = parent->GetSceneObject().GetScene();
  if (&target != _scene) MoveToScene(target);
}

void SceneObject::MoveToScene(Scene& target) {
  Scene& source = *_scene;
  if (&source == &target) return;
  std::vector<SceneObject*> subtree{this};
  // The list grows while it is walked, level by level, so it is indexed: push_back may invalidate
  // iterators.
  for (std::size_t i = 0; i < subtree.size(); ++i)
    for (Transform* child : subtree[i]->_transform.Children()) subtree.push_back(&child->GetSceneObject());
  for (SceneObject* o : subtree) {
    auto& list = source._objects;
    auto it = std::find_if(list.begin(), list.end(), [&](const auto& p) { return p.get() == o; });
    if (it == list.end()) continue;
    // Moved out before the erase, which would otherwise destroy the object.
    target._objects.push_back(std::move(*it));
    list.erase(it);
    o->_scene = &target;
  }
}

}  // namespace engine
