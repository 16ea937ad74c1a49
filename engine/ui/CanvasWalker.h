// Visits the graphics of one canvas tree in drawing order, with each graphic's rectangle on the
// canvas and what the enclosing canvas groups say (alpha, raycasts). Drawing and raycasts both
// walk through here, so what is drawn is exactly what can be hit. Allocates nothing.
//
// Drawing order: an object before its children, earlier siblings before later ones, an object's
// graphics in component order. Later means on top. Inactive objects are skipped with their
// subtrees, and so is any object below the root that carries a Canvas of its own (it is a tree
// of its own).
#pragma once

#include "engine/core/SceneObject.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/CanvasPlacement.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/RectTransform.h"

namespace engine::ui {

struct GraphicContext {
  Rect canvasRect;        // the graphic's rectangle in canvas units
  Vector2 scale{1, 1};    // canvas units per local unit (the product of the rect scales)
  float alpha = 1;        // product of the enclosing groups' alphas
  bool blocksRaycasts = true;  // no enclosing group has raycasts switched off
};

class CanvasWalker {
 public:
  // visit(const Graphic&, const GraphicContext&) for every enabled graphic on an active object.
  template <class Visit>
  static void Walk(const Canvas& canvas, Visit&& visit) {
    State root{Canvas::LayoutRect(), CanvasPlacement{}, 1.0f, true};
    VisitObject(canvas.GetSceneObject(), root, true, visit);
  }

 private:
  struct State {
    Rect rect;                  // the object's layout rect, in its parent's layout space
    CanvasPlacement placement;  // where the object's own layout space lands on the canvas
    float alpha;
    bool blocksRaycasts;
  };

  template <class Visit>
  static void VisitObject(const SceneObject& object, const State& parent, bool isRoot, Visit& visit) {
    if (!object.ActiveInHierarchy() || object.IsDestroyPending()) return;
    const RectTransform* rect = nullptr;
    const CanvasGroup* group = nullptr;
    // The object's graphics, collected in the same pass (objects rarely carry more than one).
    constexpr int MAX_GRAPHICS = 4;
    const Graphic* graphics[MAX_GRAPHICS];
    int graphicCount = 0;
    bool moreGraphics = false;
    for (const auto& c : object.Components()) {
      if (c->IsDestroyPending()) continue;
      const auto* ui = dynamic_cast<const UiBehaviour*>(c.get());
      if (!ui) continue;
      switch (ui->Role()) {
        case UiRole::Canvas:
          if (!isRoot) return;
          break;
        case UiRole::RectTransform:
          if (!rect) rect = static_cast<const RectTransform*>(ui);
          break;
        case UiRole::CanvasGroup:
          if (!group) group = static_cast<const CanvasGroup*>(ui);
          break;
        case UiRole::Graphic:
          if (graphicCount < MAX_GRAPHICS)
            graphics[graphicCount++] = static_cast<const Graphic*>(ui);
          else
            moreGraphics = true;
          break;
        case UiRole::Other: break;
      }
    }

    State state = parent;
    if (rect && !isRoot) {
      state.rect = rect->RectInParent(parent.rect);
      Vector3 s = object.GetTransform().LocalScale();
      state.placement = parent.placement.Child(rect->PivotPoint(state.rect), {s.x, s.y});
    }
    if (group && group->Enabled()) {
      state.alpha *= group->Alpha();
      state.blocksRaycasts = state.blocksRaycasts && group->BlocksRaycasts();
    }

    if (graphicCount > 0) {
      GraphicContext context{state.placement.Apply(state.rect), state.placement.scale, state.alpha, state.blocksRaycasts};
      if (!moreGraphics) {
        for (int i = 0; i < graphicCount; ++i)
          if (graphics[i]->Enabled()) visit(*graphics[i], context);
      } else {
        for (const auto& c : object.Components()) {
          const auto* ui = dynamic_cast<const UiBehaviour*>(c.get());
          if (ui && !ui->IsDestroyPending() && ui->Role() == UiRole::Graphic && ui->Enabled()) visit(static_cast<const Graphic&>(*ui), context);
        }
      }
    }
    for (const Transform* child : object.GetTransform().Children()) VisitObject(child->GetSceneObject(), state, false, visit);
  }
};

}  // namespace engine::ui
