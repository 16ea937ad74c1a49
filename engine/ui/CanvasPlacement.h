// Where a rectangle's local layout coordinates land on its canvas: canvas = offset + scale * local.
// Each RectTransform scales its own content about its pivot, so placements compose down the tree.
#pragma once

#include <algorithm>

#include "engine/core/Math.h"

namespace engine::ui {

struct CanvasPlacement {
  Vector2 offset{0, 0};
  Vector2 scale{1, 1};

  Vector2 Apply(Vector2 local) const { return {offset.x + scale.x * local.x, offset.y + scale.y * local.y}; }

  // The rectangle on the canvas; a negative scale mirrors, so the corners are sorted again.
  Rect Apply(const Rect& local) const {
    Vector2 a = Apply(Vector2{local.x, local.y});
    Vector2 b = Apply(Vector2{local.XMax(), local.YMax()});
    float x0 = std::min(a.x, b.x), y0 = std::min(a.y, b.y);
    return {x0, y0, std::max(a.x, b.x) - x0, std::max(a.y, b.y) - y0};
  }

  // The placement of a child layout space scaled by `localScale` about `pivot` (a point in this
  // placement's local space).
  CanvasPlacement Child(Vector2 pivot, Vector2 localScale) const {
    CanvasPlacement c;
    c.scale = {scale.x * localScale.x, scale.y * localScale.y};
    c.offset = {offset.x + scale.x * pivot.x * (1 - localScale.x), offset.y + scale.y * pivot.y * (1 - localScale.y)};
    return c;
  }
};

}  // namespace engine::ui
