#include "engine/ui/Canvas.h"

#include "engine/app/Application.h"
#include "engine/runtime/Engine.h"
#include "engine/ui/UiSystem.h"

namespace engine::ui {

float Canvas::ScaleFactor() {
  // A zero-height screen (a minimised window) keeps a usable scale instead of dividing by zero.
  int height = Screen::Height();
  return static_cast<float>(height > 0 ? height : 1) / REFERENCE_HEIGHT;
}

Vector2 Canvas::Size() { return {static_cast<float>(Screen::Width()) / ScaleFactor(), REFERENCE_HEIGHT}; }

Rect Canvas::LayoutRect() {
  Vector2 size = Size();
  return {0, 0, size.x, size.y};
}

void Canvas::SetSortOrder(int order) {
  if (order == _sortOrder) return;
  _sortOrder = order;
  if (_registered) Engine::Current().Ui().Canvases().Restack();
}

void Canvas::OnEnable() { Engine::Current().Ui().Canvases().Add(*this); }
void Canvas::OnDisable() { Engine::Current().Ui().Canvases().Remove(*this); }

}  // namespace engine::ui
