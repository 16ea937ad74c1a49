// Where the ads plugin puts a banner the game asks for at the bottom: centred at the bottom edge
// of the screen's safe area (above a home bar), its size in dp at the screen's density. The game
// keeps its own buttons out of that place (BannerClearance), so an advert never covers them.
#pragma once

#include "engine/core/Math.h"
#include "sdk/ads/AdTypes.h"

namespace snowlark {

// The banner's rectangle on screen in pixels, origin bottom-left; empty (zero size) when it is
// larger than the safe area, where the plugin shows nothing.
engine::Rect BannerPlace(sdk::ads::AdSize size);

}  // namespace snowlark
