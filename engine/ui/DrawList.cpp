#include "engine/ui/DrawList.h"

#include <cmath>

#include "engine/ui/CanvasRegistry.h"
#include "engine/ui/CanvasWalker.h"

namespace engine::ui {

void DrawList::Build(const CanvasRegistry& canvases) {
  _items.clear();
  const float pixelsPerUnit = Canvas::ScaleFactor();
  for (const Canvas* canvas : canvases.InStackingOrder()) {
    CanvasWalker::Walk(*canvas, [&](const Graphic& graphic, const GraphicContext& context) {
      Color color = graphic.GetColor();
      color.a *= context.alpha;
      if (color.a <= 0 || !graphic.HasContent()) return;
      DrawItem& item = _items.emplace_back();
      const Rect& r = context.canvasRect;
      item.screenRect = {r.x * pixelsPerUnit, r.y * pixelsPerUnit, r.width * pixelsPerUnit, r.height * pixelsPerUnit};
      item.color = color;
      item.canvasSortOrder = canvas->SortOrder();
      item.graphic = &graphic;
      graphic.Describe(item);
      item.fontSizePixels = item.fontSize * std::fabs(context.scale.y) * pixelsPerUnit;
    });
  }
}

}  // namespace engine::ui
