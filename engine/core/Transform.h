// Placement of a scene object: local position, rotation and scale under an optional parent.
// World values are derived from the parent chain on request.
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
  void SetLocalPosition(Vector3 p) { _localPosition = p; }
  Quaternion LocalRotation() const { return _localRotation; }
  void SetLocalRotation(Quaternion q) { _localRotation = q; }
  Vector3 LocalEulerAngles() const { return _localRotation.EulerAngles(); }
  void SetLocalEulerAngles(Vector3 e) { _localRotation = Quaternion::Euler(e); }
  Vector3 LocalScale() const { return _localScale; }
  void SetLocalScale(Vector3 s) { _localScale = s; }

  Vector3 Position() const;
  void SetPosition(Vector3 world);
  Quaternion Rotation() const;
  void SetRotation(Quaternion world);
  Vector3 EulerAngles() const { return Rotation().EulerAngles(); }
  void SetEulerAngles(Vector3 e) { SetRotation(Quaternion::Euler(e)); }
  // Product of the local scales up the chain (exact without rotated, non-uniform parents).
  Vector3 LossyScale() const;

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
  bool IsIdentityRoot() const;

  SceneObject* _owner;
  Transform* _parent = nullptr;
  std::vector<Transform*> _children;
  Vector3 _localPosition{};
  Quaternion _localRotation{};
  Vector3 _localScale{1, 1, 1};
};

}  // namespace engine
