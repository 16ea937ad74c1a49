/*
 * Flattens the canvas trees into one back-to-front list in pixels. Each visited graphic is
 * filtered, gets the common fields, then adds its own through Describe. Text sizes are worked out
 * last.
 */
#include "engine/ui/DrawList.h"

#include <cmath>

#include "engine/ui/CanvasRegistry.h"
#include "engine/ui/CanvasWalker.h"
#include "engine/ui/Text.h"
#include "engine/ui/TextMeasure.h"

namespace engine::ui {

void DrawList::Build(const CanvasRegistry& canvases, TextMeasure* measure) {
  _items.clear();
  const float pixelsPerUnit = Canvas::ScaleFactor();
  for (const Canvas* canvas : canvases.InStackingOrder()) {
    CanvasWalker::Walk(*canvas, [&](const Graphic& graphic, const GraphicContext& context) {
      Color color = graphic.GetColor();
      color.a *= context.alpha;
      // Tested after the group alpha is multiplied in, so a fully faded group adds no items.
      if (color.a <= 0 || !graphic.HasContent()) return;
      DrawItem& item = _items.emplace_back();
      const Rect& r = context.canvasRect;
      item.screenRect = {r.x * pixelsPerUnit, r.y * pixelsPerUnit, r.width * pixelsPerUnit, r.height * pixelsPerUnit};
      item.color = color;
      item.canvasSortOrder = canvas->SortOrder();
      item.graphic = &graphic;
      // Must run before the lines below, which read the item's kind, text and font size.
      graphic.Describe(item);
      // A mirrored rect has a negative scale, but a line height must not. Size 40 at scale -0.5 on
      // a 667-pixel-high screen (0.5 pixels per unit) gives 10 pixels.
      const float textScale = std::fabs(context.scale.y) * pixelsPerUnit;
      item.fontSizePixels = item.fontSize * textScale;
      if (measure && item.kind == DrawItem::Kind::Text) {
        const float smallest = static_cast<const Text&>(graphic).MinFontSize() * textScale;
        item.fontSizePixels = FitLineHeight(*measure, item.text, item.screenRect, item.fontSizePixels, smallest, item.alignment);
      }
    });
  }
}

}  // namespace engine::ui
