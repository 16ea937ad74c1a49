// The enabled canvases of one engine, kept in stacking order: lowest sort order first, ties in
// the order they were enabled. Canvases add and remove themselves as they are enabled/disabled.
#pragma once

#include <cstdint>
#include <vector>

namespace engine::ui {

class Canvas;

class CanvasRegistry {
 public:
  CanvasRegistry() { _canvases.reserve(16); }

  void Add(Canvas& canvas);
  void Remove(Canvas& canvas);
  // Sorts again after a sort order changed.
  void Restack();
  // Bottom first.
  const std::vector<Canvas*>& InStackingOrder() const { return _canvases; }

 private:
  std::vector<Canvas*> _canvases;
  uint64_t _nextSequence = 1;
};

}  // namespace engine::ui
