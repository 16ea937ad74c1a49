/*
 * Holds the enabled canvases in a sorted list; the registered flag turns repeated adds and removes
 * into no-ops.
 */
#include "engine/ui/CanvasRegistry.h"

#include <algorithm>

#include "engine/ui/Canvas.h"

namespace engine::ui {

void CanvasRegistry::Add(Canvas& canvas) {
  if (canvas._registered) return;
  canvas._registered = true;
  // A re-enabled canvas gets a new number, so it lands above its equals.
  canvas._sequence = _nextSequence++;
  _canvases.push_back(&canvas);
  Restack();
}

void CanvasRegistry::Remove(Canvas& canvas) {
  if (!canvas._registered) return;
  canvas._registered = false;
  _canvases.erase(std::remove(_canvases.begin(), _canvases.end(), &canvas), _canvases.end());
}

void CanvasRegistry::Restack() {
  std::sort(_canvases.begin(), _canvases.end(), [](const Canvas* a, const Canvas* b) {
    if (a->SortOrder() != b->SortOrder()) return a->SortOrder() < b->SortOrder();
    // std::sort is not stable; the unique sequence settles ties.
    return a->Sequence() < b->Sequence();
  });
}

}  // namespace engine::ui
