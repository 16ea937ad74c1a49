// engine::ui::DrawList: everything the canvases show this frame, back to front: canvases from the
// lowest sort order up, each tree in drawing order (see CanvasWalker). Fully transparent items
// and texts without characters are left out. The renderer and the tests read the same list.
//
// A text's fontSizePixels is the size it is drawn at: its own size, shrunk to fit if needed.
//
// Build() refills the list in place: once it has grown to the busiest frame, building allocates
// nothing.
#pragma once

#include <vector>

#include "engine/ui/DrawItem.h"

namespace engine::ui {

class CanvasRegistry;
class TextMeasure;

class DrawList {
 public:
  DrawList() { _items.reserve(256); }

  // With a text measure, texts that would overflow their rectangles are shrunk (down to their
  // smallest size) so that they fit.
  void Build(const CanvasRegistry& canvases, TextMeasure* measure = nullptr);
  const std::vector<DrawItem>& Items() const { return _items; }

 private:
  std::vector<DrawItem> _items;
};

}  // namespace engine::ui
