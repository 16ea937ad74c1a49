// The matrix that places a transform's local space in the world: the parents' matrices times the
// transform's own translate-rotate-scale. Exact for any chain (Transform's own point helpers
// approximate scale under rotated, non-uniformly scaled parents).
#pragma once

#include "engine/core/Matrix4x4.h"
#include "engine/core/Transform.h"

namespace engine {

Matrix4x4 LocalToWorldMatrix(const Transform& transform);

}  // namespace engine
