#include "engine/ui/LayoutCheck.h"

#include <algorithm>

#include "engine/core/SceneObject.h"
#include "engine/core/Time.h"
#include "engine/core/Transform.h"
#include "engine/ui/Button.h"
#include "engine/ui/DrawList.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/TextMeasure.h"

namespace engine::ui {

namespace {

// Rounding of rectangles to pixels and anti-aliased rims: less than this is not an overflow.
constexpr float SLACK_PIXELS = 1.0f;
// The items of one frame the check looks at; a frame with more has the rest unchecked.
constexpr std::size_t MAX_CHECKED_ITEMS = 192;

struct Checked {
  const Graphic* graphic;
  Rect bounds;
  int sortOrder;
  bool isText;
};

bool Inside(const Rect& inner, const Rect& outer) {
  return inner.x >= outer.x - SLACK_PIXELS && inner.y >= outer.y - SLACK_PIXELS && inner.XMax() <= outer.XMax() + SLACK_PIXELS &&
         inner.YMax() <= outer.YMax() + SLACK_PIXELS;
}

bool Overlap(const Rect& a, const Rect& b) {
  const float w = std::min(a.XMax(), b.XMax()) - std::max(a.x, b.x);
  const float h = std::min(a.YMax(), b.YMax()) - std::max(a.y, b.y);
  return w > SLACK_PIXELS && h > SLACK_PIXELS;
}

// The button a control image works for: on its own object, or (a face of a larger button) on
// its parent.
const Button* ButtonOf(const Graphic& graphic) {
  const SceneObject& object = graphic.GetSceneObject();
  if (const Button* own = object.GetComponent<Button>()) return own;
  if (const Transform* parent = object.GetTransform().Parent()) return parent->GetSceneObject().GetComponent<Button>();
  return nullptr;
}

bool Settled(const DrawItem& item) { return item.color.a >= item.graphic->GetColor().a - 0.001f; }

}  // namespace

const char* ProblemName(LayoutCheck::Problem problem) {
  switch (problem) {
    case LayoutCheck::Problem::OutsideSafeArea: return "outside the safe area";
    case LayoutCheck::Problem::Overlap: return "overlaps";
    case LayoutCheck::Problem::OverKeepClear: return "covers what must stay clear";
  }
  return "?";
}

void LayoutCheck::KeepClear(const Rect& pixels) {
  const uint64_t frame = Time::FrameCount();
  if (frame != _keepClearFrame) {
    _keepClearFrame = frame;
    _keepClearCount = 0;
  }
  if (_keepClearCount < MAX_KEEP_CLEAR) _keepClear[_keepClearCount++] = pixels;
}

void LayoutCheck::Add(Problem problem, const Graphic* first, const Graphic* second, const Rect& bounds) {
  if (_count < MAX_KEPT_FINDINGS) _findings[_count] = {problem, first, second, bounds};
  ++_count;
}

std::size_t LayoutCheck::Check(const DrawList& list, const Rect& screen, const Rect& safeArea, TextMeasure* measure) {
  _count = 0;
  if (_keepClearFrame != Time::FrameCount()) _keepClearCount = 0;
  std::array<Checked, MAX_CHECKED_ITEMS> items;
  std::size_t itemCount = 0;
  // The safe area, cut to the screen (a platform may report one reaching past it).
  const float x0 = std::max(screen.x, safeArea.x), y0 = std::max(screen.y, safeArea.y);
  const Rect safe{x0, y0, std::min(screen.XMax(), safeArea.XMax()) - x0, std::min(screen.YMax(), safeArea.YMax()) - y0};

  for (const DrawItem& item : list.Items()) {
    if (itemCount == MAX_CHECKED_ITEMS) break;
    if (!item.graphic || item.canvasSortOrder > _maxSortOrder || !Settled(item)) continue;
    Rect bounds;
    const bool isText = item.kind == DrawItem::Kind::Text;
    if (isText) {
      if (!measure) continue;
      bounds = measure->Bounds(item.text, item.screenRect, item.fontSizePixels, item.alignment);
      if (!(bounds.width > 0)) continue;
    } else {
      if (!item.graphic->RaycastTarget()) continue;
      const Button* button = ButtonOf(*item.graphic);
      if (!button || !button->IsActiveAndEnabled()) continue;
      bounds = item.screenRect;
    }
    items[itemCount++] = {item.graphic, bounds, item.canvasSortOrder, isText};
  }

  for (std::size_t i = 0; i < itemCount; ++i) {
    const Checked& a = items[i];
    if (!Inside(a.bounds, safe)) Add(Problem::OutsideSafeArea, a.graphic, nullptr, a.bounds);
    for (std::size_t k = 0; k < _keepClearCount; ++k)
      if (Overlap(a.bounds, _keepClear[k])) Add(Problem::OverKeepClear, a.graphic, nullptr, a.bounds);
    for (std::size_t j = i + 1; j < itemCount; ++j) {
      const Checked& b = items[j];
      // A button's label sits on its face by design: only like with like is an overlap.
      if (a.isText != b.isText || a.sortOrder != b.sortOrder) continue;
      if (!a.isText && ButtonOf(*a.graphic) == ButtonOf(*b.graphic)) continue;
      if (Overlap(a.bounds, b.bounds)) Add(Problem::Overlap, a.graphic, b.graphic, a.bounds);
    }
  }
  return _count;
}

}  // namespace engine::ui
