#include "game/platform/BannerPlace.h"

#include "engine/app/Application.h"

namespace snowlark {

engine::Rect BannerPlace(sdk::ads::AdSize size) {
  const float perDp = engine::Screen::PixelsPerDp();
  const float width = static_cast<float>(size.width) * perDp, height = static_cast<float>(size.height) * perDp;
  engine::Rect safe = engine::Screen::SafeArea();
  if (!(safe.width > 0) || !(safe.height > 0))
    safe = {0, 0, static_cast<float>(engine::Screen::Width()), static_cast<float>(engine::Screen::Height())};
  // A half-pixel allowance: a banner exactly as wide as the screen still fits.
  if (width > safe.width + 0.5f || height > safe.height + 0.5f) return {};
  return {safe.x + (safe.width - width) * 0.5f, safe.y, width, height};
}

}  // namespace snowlark
