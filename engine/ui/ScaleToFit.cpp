/*
 * Enlarges a stretched rectangle by its offsets and shrinks it by its scale, so that both cancel
 * out on screen.
 */
#include "engine/ui/ScaleToFit.h"

#include <algorithm>

#include "engine/core/SceneObject.h"
#include "engine/ui/RectTransform.h"

namespace engine::ui {

void ScaleToFit::Fit() {
  auto* rect = GetSceneObject().GetComponent<RectTransform>();
  if (!rect) return;
  rect->SetAnchorMin({0, 0});
  rect->SetAnchorMax({1, 1});
  rect->SetPivot({0.5f, 0.5f});
  // The parent's size: this stretched rectangle's size without its own offsets.
  Rect inParent;
  CanvasPlacement placement;
  // The resolved size includes the current offsets; taking them off makes a repeated fit start
  // from the parent's size again.
  rect->Resolve(inParent, placement);
  const Vector2 grown = rect->SizeDelta();
  const Vector2 parent{inParent.width - grown.x, inParent.height - grown.y};
  if (!(parent.x > 0) || !(parent.y > 0) || !(_minimumSize.x > 0) || !(_minimumSize.y > 0)) return;

  _scale = std::min({1.0f, parent.x / _minimumSize.x, parent.y / _minimumSize.y});
  // For a parent of 600 x 1334 and a minimum of 750 x 1334, the scale is 0.8 and half.x is 75: 750
  // units drawn at 0.8 cover 600.
  const Vector2 half{(parent.x / _scale - parent.x) * 0.5f, (parent.y / _scale - parent.y) * 0.5f};
  rect->SetOffsetMin({-half.x, -half.y});
  rect->SetOffsetMax({half.x, half.y});
  rect->SetLocalScale({_scale, _scale, 1});
}

}  // namespace engine::ui
