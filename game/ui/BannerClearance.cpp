#include "game/ui/BannerClearance.h"

#include <algorithm>

#include "engine/app/Application.h"
#include "engine/core/SceneObject.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/RectTransform.h"
#include "game/platform/BannerPlace.h"

namespace snowlark {

namespace {

// Between the content and the banner, and the safe area's edges, in dp.
constexpr float GAP_DP = 8;

engine::Rect Union(const engine::Rect& a, const engine::Rect& b) {
  if (!(a.width > 0) || !(a.height > 0)) return b;
  const float x0 = std::min(a.x, b.x), y0 = std::min(a.y, b.y);
  return {x0, y0, std::max(a.XMax(), b.XMax()) - x0, std::max(a.YMax(), b.YMax()) - y0};
}

bool Overlaps(const engine::Rect& a, const engine::Rect& b, float gap) {
  return a.x < b.XMax() + gap && b.x - gap < a.XMax() && a.y < b.YMax() + gap && b.y - gap < a.YMax();
}

engine::Vector2 Centre(const engine::Rect& r) { return {r.x + r.width * 0.5f, r.y + r.height * 0.5f}; }

}  // namespace

void BannerClearance::AddContent(engine::ui::RectTransform* rect) {
  if (rect && _count < MAX_CONTENT) _content[_count++] = rect;
}

engine::Rect BannerClearance::ContentOnScreen() const {
  engine::Rect all{};
  for (std::size_t i = 0; i < _count; ++i)
    if (_content[i]->GetSceneObject().ActiveInHierarchy()) all = Union(all, _content[i]->ScreenRect());
  return all;
}

void BannerClearance::Update() {
  for (std::size_t i = 0; i < _count; ++i)
    if (_content[i]->GetSceneObject().ActiveInHierarchy()) {
      Fit();
      return;
    }
}

void BannerClearance::Fit() {
  auto* self = GetSceneObject().GetComponent<engine::ui::RectTransform>();
  if (!self) return;
  // Measured as designed, unmoved and at full size.
  self->SetAnchoredPosition({0, 0});
  self->SetLocalScale({1, 1, 1});
  const engine::Rect banner = BannerPlace(_bannerSize);
  if (!(banner.width > 0)) return;
  engine::Rect layout;
  engine::ui::CanvasPlacement placement;
  self->Resolve(layout, placement);
  const float unit = engine::ui::Canvas::ScaleFactor();
  // The content in pixels: the layout below this rectangle shares its space while it is unmoved.
  engine::Rect content{};
  for (std::size_t i = 0; i < _count; ++i) {
    engine::ui::RectTransform* part = _content[i];
    if (!part->GetSceneObject().ActiveInHierarchy()) continue;
    engine::Rect rect;
    engine::ui::CanvasPlacement unused;
    part->Resolve(rect, unused);
    const engine::Rect canvas = placement.Apply(rect);
    content = Union(content, {canvas.x * unit, canvas.y * unit, canvas.width * unit, canvas.height * unit});
  }
  const float gap = GAP_DP * engine::Screen::PixelsPerDp();
  if (!(content.width > 0) || !Overlaps(content, banner, gap)) return;

  engine::Rect safe = engine::Screen::SafeArea();
  if (!(safe.width > 0) || !(safe.height > 0))
    safe = {0, 0, static_cast<float>(engine::Screen::Width()), static_cast<float>(engine::Screen::Height())};
  // Where the content may go: above the banner, or beside it, each short of the safe area's
  // edges by the gap.
  const float top = safe.YMax() - gap;
  const engine::Rect places[] = {
      {safe.x + gap, banner.YMax() + gap, safe.width - 2 * gap, top - (banner.YMax() + gap)},
      {safe.x + gap, safe.y + gap, banner.x - 2 * gap - safe.x, top - (safe.y + gap)},
      {banner.XMax() + gap, safe.y + gap, safe.XMax() - gap - (banner.XMax() + gap), top - (safe.y + gap)},
  };
  const engine::Rect* best = nullptr;
  float scale = 0;
  for (const engine::Rect& place : places) {
    if (!(place.width > 0) || !(place.height > 0)) continue;
    const float fits = std::min({1.0f, place.width / content.width, place.height / content.height});
    if (fits > scale + 1e-4f) {
      scale = fits;
      best = &place;
    }
  }
  if (!best) return;
  // As near its designed place as that part of the screen allows.
  const engine::Vector2 from = Centre(content);
  const float halfWidth = content.width * scale * 0.5f, halfHeight = content.height * scale * 0.5f;
  const engine::Vector2 to{std::clamp(from.x, best->x + halfWidth, best->XMax() - halfWidth),
                           std::clamp(from.y, best->y + halfHeight, best->YMax() - halfHeight)};
  // This rectangle scales about its pivot; the move then carries the content's centre to `to`.
  const engine::Vector2 pivotCanvas = placement.Apply(self->PivotPoint(layout));
  const engine::Vector2 pivot{pivotCanvas.x * unit, pivotCanvas.y * unit};
  const engine::Vector2 move{to.x - pivot.x - scale * (from.x - pivot.x), to.y - pivot.y - scale * (from.y - pivot.y)};
  if (placement.scale.x == 0 || placement.scale.y == 0) return;
  self->SetLocalScale({scale, scale, 1});
  self->SetAnchoredPosition({move.x / (unit * placement.scale.x), move.y / (unit * placement.scale.y)});
}

}  // namespace snowlark
