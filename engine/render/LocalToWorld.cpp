/*
 * Walks from a transform up to its root, multiplying each parent's matrix on the left so the
 * child's applies first.
 */
#include "engine/render/LocalToWorld.h"

namespace engine {

Matrix4x4 LocalToWorldMatrix(const Transform& transform) {
  Matrix4x4 m = Matrix4x4::TRS(transform.LocalPosition(), transform.LocalRotation(), transform.LocalScale());
  for (const Transform* p = transform.Parent(); p; p = p->Parent())
    m = Matrix4x4::TRS(p->LocalPosition(), p->LocalRotation(), p->LocalScale()) * m;
  return m;
}

}  // namespace engine
