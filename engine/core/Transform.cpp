/*
 * Derives world placement from the parent chain, caches it, and relinks transforms. World()
 * recomputes only when stale and asks the parent first, so one read refreshes stale ancestors too.
 * Changes travel the other way: LocalChanged marks this transform and its fresh descendants stale.
 * Both directions must keep _worldStale and _childrenStale in agreement.
 */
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
  // A zero scale has no inverse, so that axis gives 0; with scale 2, an offset of 6 gives 3.
  return {s.x != 0 ? d.x / s.x : 0, s.y != 0 ? d.y / s.y : 0, s.z != 0 ? d.z / s.z : 0};
}

const Transform::WorldPlacement& Transform::World() const {
  if (!_worldStale) return _world;
  if (!_parent) {
    _world = {_localPosition, _localRotation, _localScale};
  } else {
    // The same arithmetic as walking the chain each time: the parent's world placement, then
    // this one's local values through it.
    const WorldPlacement& parent = _parent->World();
    // This child is about to be fresh; left set, the flag would make the parent's next
    // MarkWorldStale return early and leave an outdated _world here.
    _parent->_childrenStale = false;
    const bool plainParent = _parent->_identityRoot;
    _world.lossyScale = Vector3::Scale(parent.lossyScale, _localScale);
    _world.rotation = plainParent ? _localRotation : parent.rotation * _localRotation;
    // An unrotated parent at x = 10 with scale 2 puts local x = 3 at 10 + 2 * 3 = 16.
    _world.position = plainParent ? _localPosition : parent.position + parent.rotation * Vector3::Scale(parent.lossyScale, _localPosition);
  }
  _worldStale = false;
  return _world;
}

Vector3 Transform::WorldPosition() const { return World().position; }

Quaternion Transform::WorldRotation() const { return World().rotation; }

void Transform::SetPositionThroughParent(Vector3 world) { SetLocalPosition(_parent->InverseTransformPoint(world)); }

void Transform::MarkWorldStale() const {
  _worldStale = true;
  // Children whose placement nobody has read since the last change are stale already; a tile
  // that moves every frame then touches none of its parts.
  if (_childrenStale) return;
  _childrenStale = true;
  for (Transform* child : _children)
    if (!child->_worldStale) child->MarkWorldStale();
}

void Transform::SetRotation(Quaternion world) {
  SetLocalRotation((!_parent || _parent->_identityRoot) ? world : _parent->Rotation().Inverse() * world);
}

void Transform::DetachFromParent() {
  if (!_parent) return;
  auto& siblings = _parent->_children;
  siblings.erase(std::remove(siblings.begin(), siblings.end(), this), siblings.end());
  _parent = nullptr;
  LocalChanged();
}

void Transform::SetParent(Transform* parent, bool worldPositionStays) {
  if (parent == _parent) return;
  for (Transform* p = parent; p; p = p->_parent)
    if (p == this) return;  // would make a cycle
  // Read before the links change, as both depend on the old parent.
  Vector3 worldPos = Position();
  Quaternion worldRot = Rotation();
  _owner->ReparentInto(parent);
  DetachFromParent();
  _parent = parent;
  if (parent) parent->_children.push_back(this);
  LocalChanged();
  if (worldPositionStays) {
    SetPosition(worldPos);
    SetRotation(worldRot);
  }
  // Runs after linking because it reads the new parent's active flag.
  _owner->RefreshActiveInHierarchy();
}

Transform* Transform::Find(std::string_view name) const {
  // Searches in child order, so the first of several equal names wins.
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
