// engine::ui::RectTransform: the layout rectangle of a UI object, beside its Transform.
//
// The rectangle lives in its parent's rectangle (the nearest RectTransform up the hierarchy, or
// the canvas at the root): its lower-left corner sits at anchorMin (normalised 0..1 in the parent)
// plus offsetMin, its upper-right corner at anchorMax plus offsetMax, both offsets in canvas
// units. The pivot (normalised in the rectangle itself) is the point the rectangle scales about
// and the point anchoredPosition places. Scale is the object's Transform local scale (x and y);
// it scales the rectangle and everything below it. The Transform's position and rotation are not
// used by UI layout.
//
// Canvas units: y up, origin at the canvas's lower-left corner, 1334 units high (see Canvas).
// Screen rectangles are in pixels with the origin bottom-left, like Input::MousePosition().
#pragma once

#include "engine/core/Math.h"
#include "engine/ui/CanvasPlacement.h"
#include "engine/ui/UiBehaviour.h"

namespace engine::ui {

class RectTransform final : public UiBehaviour {
 public:
  RectTransform() : UiBehaviour(UiRole::RectTransform) {}

  Vector2 AnchorMin() const { return _anchorMin; }
  void SetAnchorMin(Vector2 v) { _anchorMin = v; }
  Vector2 AnchorMax() const { return _anchorMax; }
  void SetAnchorMax(Vector2 v) { _anchorMax = v; }
  Vector2 OffsetMin() const { return _offsetMin; }
  void SetOffsetMin(Vector2 v) { _offsetMin = v; }
  Vector2 OffsetMax() const { return _offsetMax; }
  void SetOffsetMax(Vector2 v) { _offsetMax = v; }
  Vector2 Pivot() const { return _pivot; }
  // Keeps anchoredPosition and sizeDelta, so the rectangle moves around its new pivot.
  void SetPivot(Vector2 pivot);

  // The pivot's position relative to the anchors' reference point (the anchors blended by the
  // pivot). Setting it moves the rectangle and keeps its sizeDelta.
  Vector2 AnchoredPosition() const;
  void SetAnchoredPosition(Vector2 position);
  // offsetMax - offsetMin: the size beyond the anchors' span (the whole size when the anchors
  // meet). Setting it keeps anchoredPosition.
  Vector2 SizeDelta() const { return _offsetMax - _offsetMin; }
  void SetSizeDelta(Vector2 size);
  // Anchors over the whole parent, no offsets.
  void Stretch();

  // The object's Transform local scale.
  Vector3 LocalScale() const;
  void SetLocalScale(Vector3 scale);

  // --- computed rectangles ------------------------------------------------------------------
  // This rectangle in its parent's layout space, given the parent's rectangle there.
  Rect RectInParent(const Rect& parentRect) const;
  // The pivot's point in the same space as `rectInParent`.
  Vector2 PivotPoint(const Rect& rectInParent) const {
    return {rectInParent.x + _pivot.x * rectInParent.width, rectInParent.y + _pivot.y * rectInParent.height};
  }
  // In canvas units, with every scale from the canvas down applied.
  Rect CanvasRect() const;
  // In screen pixels, origin bottom-left.
  Rect ScreenRect() const;

  // This rectangle's layout rect (in its parent's layout space) and the placement of that space
  // on the canvas; on a canvas's own object, the canvas rectangle. Walks up the hierarchy.
  void Resolve(Rect& rectInParent, CanvasPlacement& parentPlacement) const;

 private:
  Vector2 _anchorMin{0.5f, 0.5f};
  Vector2 _anchorMax{0.5f, 0.5f};
  Vector2 _offsetMin{-50, -50};
  Vector2 _offsetMax{50, 50};
  Vector2 _pivot{0.5f, 0.5f};
};

}  // namespace engine::ui
