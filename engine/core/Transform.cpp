#include "engine/core/Transform.h"

#include <algorithm>

#include "engine/core/SceneObject.h"

namespace engine {

Vector3 Transform::TransformPoint(Vector3 local) const {
  Vector3 p = Rotation() * Vector3::Scale(LossyScale(), local);
  return Position() + p;
}

Vector3 Transform::InverseTransformPoint(Vector3 world) const {
  Vector3 d = Rotation().Inverse() * (world - Position());
  Vector3 s = LossyScale();
  return {s.x != 0 ? d.x / s.x : 0, s.y != 0 ? d.y / s.y : 0, s.z != 0 ? d.z / s.z : 0};
}

// Most parents of moving things (the track, the scenery) are plain holders at the origin; under
// those, world and local placement are the same and the parent chain need not be walked.
bool Transform::IsIdentityRoot() const {
  return !_parent && _localPosition == Vector3{} && _localRotation == Quaternion{} && _localScale == Vector3{1, 1, 1};
}

Vector3 Transform::Position() const {
  if (!_parent || _parent->IsIdentityRoot()) return _localPosition;
  return _parent->TransformPoint(_localPosition);
}

void Transform::SetPosition(Vector3 world) {
  _localPosition = (!_parent || _parent->IsIdentityRoot()) ? world : _parent->InverseTransformPoint(world);
}

Quaternion Transform::Rotation() const {
  if (!_parent || _parent->IsIdentityRoot()) return _localRotation;
  return _parent->Rotation() * _localRotation;
}

void Transform::SetRotation(Quaternion world) {
  _localRotation = (!_parent || _parent->IsIdentityRoot()) ? world : _parent->Rotation().Inverse() * world;
}

Vector3 Transform::LossyScale() const {
  return _parent ? Vector3::Scale(_parent->LossyScale(), _localScale) : _localScale;
}

void Transform::DetachFromParent() {
  if (!_parent) return;
  auto& siblings = _parent->_children;
  siblings.erase(std::remove(siblings.begin(), siblings.end(), this), siblings.end());
  _parent = nullptr;
}

void Transform::SetParent(Transform* parent, bool worldPositionStays) {
  if (parent == _parent) return;
  for (Transform* p = parent; p; p = p->_parent)
    if (p == this) return;  // would make a cycle
  Vector3 worldPos = Position();
  Quaternion worldRot = Rotation();
  _owner->ReparentInto(parent);
  DetachFromParent();
  _parent = parent;
  if (parent) parent->_children.push_back(this);
  if (worldPositionStays) {
    SetPosition(worldPos);
    SetRotation(worldRot);
  }
  _owner->RefreshActiveInHierarchy();
}

Transform* Transform::Find(std::string_view name) const {
  for (Transform* c : _children)
    if (c->GetSceneObject().Name() == name) return c;
  return nullptr;
}

Transform& Transform::Root() {
  Transform* t = this;
  while (t->_parent) t = t->_parent;
  return *t;
}

}  // namespace engine
