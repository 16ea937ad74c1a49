/*
 * Turns anchors, offsets and pivot into rectangles in the parent's space, in canvas units and in
 * pixels. Nothing computed is cached, so a changed ancestor shows in the next query, at the cost
 * of a walk up the hierarchy each time. Resolve and ResolveParent call each other, one ancestor
 * rectangle at a time, until a canvas or the top of the hierarchy ends the climb.
 */
#include "engine/ui/RectTransform.h"

#include "engine/core/SceneObject.h"
#include "engine/ui/Canvas.h"

namespace engine::ui {

namespace {
Vector2 Mul(Vector2 a, Vector2 b) { return {a.x * b.x, a.y * b.y}; }

// The layout rect of the nearest RectTransform or canvas above `object`, and its placement.
void ResolveParent(const SceneObject& object, Rect& parentRect, CanvasPlacement& placement) {
  // Ancestors without a RectTransform are passed over, and their scale does not enter the
  // placement.
  for (Transform* t = object.GetTransform().Parent(); t; t = t->Parent()) {
    SceneObject& ancestor = t->GetSceneObject();
    // Tested before RectTransform, so a canvas object that has both still counts as the root.
    if (ancestor.GetComponent<Canvas>()) break;
    if (auto* rt = ancestor.GetComponent<RectTransform>()) {
      Rect rectInGrandParent;
      CanvasPlacement grandPlacement;
      rt->Resolve(rectInGrandParent, grandPlacement);
      parentRect = rectInGrandParent;
      Vector3 s = ancestor.GetTransform().LocalScale();
      placement = grandPlacement.Child(rt->PivotPoint(rectInGrandParent), {s.x, s.y});
      return;
    }
  }
  // Under a canvas, or under nothing: a rect outside any canvas is laid out as if on one.
  parentRect = Canvas::LayoutRect();
  placement = CanvasPlacement{};
}
}  // namespace

// Position and size are read before the pivot changes, because AnchoredPosition depends on it.
// With the default offsets of -50 and 50, moving the pivot to (0, 0) keeps position 0 and size
// 100, so the offsets become 0 and 100.
void RectTransform::SetPivot(Vector2 pivot) {
  Vector2 position = AnchoredPosition();
  Vector2 size = SizeDelta();
  _pivot = pivot;
  _offsetMin = position - Mul(size, _pivot);
  _offsetMax = _offsetMin + size;
}

Vector2 RectTransform::AnchoredPosition() const { return _offsetMin + Mul(SizeDelta(), _pivot); }

void RectTransform::SetAnchoredPosition(Vector2 position) {
  Vector2 size = SizeDelta();
  _offsetMin = position - Mul(size, _pivot);
  _offsetMax = _offsetMin + size;
}

void RectTransform::SetSizeDelta(Vector2 size) {
  Vector2 position = AnchoredPosition();
  _offsetMin = position - Mul(size, _pivot);
  _offsetMax = _offsetMin + size;
}

void RectTransform::Stretch() {
  _anchorMin = {0, 0};
  _anchorMax = {1, 1};
  _offsetMin = {0, 0};
  _offsetMax = {0, 0};
}

Vector3 RectTransform::LocalScale() const { return GetTransform().LocalScale(); }
void RectTransform::SetLocalScale(Vector3 scale) { GetTransform().SetLocalScale(scale); }

// In a parent 750 wide starting at 0, the default anchors and offsets give x from 375 - 50 = 325
// to 425. The size is not clamped: it turns negative when the upper corner falls below the lower
// one.
Rect RectTransform::RectInParent(const Rect& parentRect) const {
  float x0 = parentRect.x + _anchorMin.x * parentRect.width + _offsetMin.x;
  float y0 = parentRect.y + _anchorMin.y * parentRect.height + _offsetMin.y;
  float x1 = parentRect.x + _anchorMax.x * parentRect.width + _offsetMax.x;
  float y1 = parentRect.y + _anchorMax.y * parentRect.height + _offsetMax.y;
  return {x0, y0, x1 - x0, y1 - y0};
}

void RectTransform::Resolve(Rect& rectInParent, CanvasPlacement& parentPlacement) const {
  if (GetSceneObject().GetComponent<Canvas>()) {
    // A canvas's own object is the root rect, whatever its RectTransform says.
    rectInParent = Canvas::LayoutRect();
    parentPlacement = CanvasPlacement{};
    return;
  }
  Rect parentRect;
  ResolveParent(GetSceneObject(), parentRect, parentPlacement);
  rectInParent = RectInParent(parentRect);
}

Rect RectTransform::CanvasRect() const {
  Rect rect;
  CanvasPlacement parent;
  Resolve(rect, parent);
  // A canvas's own scale is not applied to its rectangle.
  if (GetSceneObject().GetComponent<Canvas>()) return rect;
  Vector3 s = LocalScale();
  return parent.Child(PivotPoint(rect), {s.x, s.y}).Apply(rect);
}

Rect RectTransform::ScreenRect() const {
  Rect r = CanvasRect();
  float k = Canvas::ScaleFactor();
  return {r.x * k, r.y * k, r.width * k, r.height * k};
}

}  // namespace engine::ui
