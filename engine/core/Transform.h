// Placement of a scene object: local position, rotation and scale under an optional parent.
// World values are derived from the parent chain on request and kept until a local value up
// the chain changes (a changed transform marks itself and everything below it stale; a stale
// one's descendants are always stale too, so marking stops at the first stale one). Main thread.
#pragma once

#include <string_view>
#include <vector>

#include "engine/core/Math.h"

namespace engine {

class SceneObject;

class Transform {
 public:
  explicit Transform(SceneObject& owner) : _owner(&owner) {}
  Transform(const Transform&) = delete;
  Transform& operator=(const Transform&) = delete;

  SceneObject& GetSceneObject() const { return *_owner; }

  Vector3 LocalPosition() const { return _localPosition; }
  void SetLocalPosition(Vector3 p) {
    _localPosition = p;
    LocalChanged();
  }
  Quaternion LocalRotation() const { return _localRotation; }
  void SetLocalRotation(Quaternion q) {
    _localRotation = q;
    LocalChanged();
  }
  Vector3 LocalEulerAngles() const { return _localRotation.EulerAngles(); }
  void SetLocalEulerAngles(Vector3 e) { SetLocalRotation(Quaternion::Euler(e)); }
  Vector3 LocalScale() const { return _localScale; }
  void SetLocalScale(Vector3 s) {
    _localScale = s;
    LocalChanged();
  }

  // The common case (a root, or a child of a plain holder) is inline; the chain is walked out of
  // line, so the frame steps that move things stay short.
  Vector3 Position() const {
    if (LocalIsWorld()) [[likely]]
      return _localPosition;
    return WorldPosition();
  }
  void SetPosition(Vector3 world) {
    if (LocalIsWorld()) [[likely]]
      SetLocalPosition(world);
    else
      SetPositionThroughParent(world);
  }
  Quaternion Rotation() const {
    if (LocalIsWorld()) [[likely]]
      return _localRotation;
    return WorldRotation();
  }
  void SetRotation(Quaternion world);
  Vector3 EulerAngles() const { return Rotation().EulerAngles(); }
  void SetEulerAngles(Vector3 e) { SetRotation(Quaternion::Euler(e)); }
  // Product of the local scales up the chain (exact without rotated, non-uniform parents).
  Vector3 LossyScale() const { return _parent ? World().lossyScale : _localScale; }

  Vector3 Forward() const { return Rotation() * Vector3::Forward(); }
  Vector3 Right() const { return Rotation() * Vector3::Right(); }
  Vector3 Up() const { return Rotation() * Vector3::Up(); }

  Vector3 TransformPoint(Vector3 local) const;
  Vector3 InverseTransformPoint(Vector3 world) const;

  Transform* Parent() const { return _parent; }
  // worldPositionStays keeps the world placement; otherwise the local values are kept.
  void SetParent(Transform* parent, bool worldPositionStays = true);
  std::size_t ChildCount() const { return _children.size(); }
  Transform* GetChild(std::size_t i) const { return _children[i]; }
  const std::vector<Transform*>& Children() const { return _children; }
  // Direct child by name, or null.
  Transform* Find(std::string_view name) const;
  Transform& Root();

 private:
  friend class SceneObject;
  friend class Engine;
  void DetachFromParent();
  // Most parents of moving things (the track, the scenery) are plain holders at the origin;
  // under those, world and local placement are the same and the parent chain need not be read.
  bool IsIdentityRoot() const {
    return !_parent && _localPosition == Vector3{} && _localRotation == Quaternion{} && _localScale == Vector3{1, 1, 1};
  }
  bool LocalIsWorld() const { return !_parent || _parent->_identityRoot; }
  Vector3 WorldPosition() const;
  Quaternion WorldRotation() const;
  void SetPositionThroughParent(Vector3 world);
  void LocalChanged() {
    _identityRoot = IsIdentityRoot();
    if (!_worldStale) MarkWorldStale();
  }
  struct WorldPlacement {
    Vector3 position;
    Quaternion rotation;
    Vector3 lossyScale;
  };
  const WorldPlacement& World() const;
  // Marks this one (not stale yet) and everything below it stale.
  void MarkWorldStale() const;

  // What reading and moving a transform touches comes first, within one cache line.
  Transform* _parent = nullptr;
  Vector3 _localPosition{};
  Quaternion _localRotation{};
  Vector3 _localScale{1, 1, 1};
  bool _identityRoot = true;  // IsIdentityRoot(), kept up to date by every change
  mutable bool _worldStale = true;
  mutable bool _childrenStale = true;  // every child's _worldStale is set (cleared when one is read)
  SceneObject* _owner;
  std::vector<Transform*> _children;
  mutable WorldPlacement _world{};
};

}  // namespace engine
