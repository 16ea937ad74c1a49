// Keeps a view's content out of a banner's way. Placed on a rectangle stretched over the view
// (between the view's host and its UI element), it moves and, where it must, shrinks everything
// below it so that the content it is given (a panel, a menu's buttons) covers no part of the
// place the ads plugin puts a banner of that size (BannerPlace): above the banner where the
// content fits there, beside it where the screen is wider than tall, at the largest size either
// side allows and never larger than designed. Where the banner is not in the way it does
// nothing. It keeps the place clear whether or not an advert has loaded, so nothing jumps when
// one arrives late.
#pragma once

#include <array>
#include <cstddef>

#include "engine/core/Component.h"
#include "engine/core/Math.h"
#include "sdk/ads/AdTypes.h"

namespace engine::ui {
class RectTransform;
}

namespace snowlark {

class BannerClearance : public engine::Component {
 public:
  static constexpr std::size_t MAX_CONTENT = 8;

  // Scene data: the banner to keep clear of, and what must stay clear of it (rectangles below
  // this one; their union is kept clear).
  sdk::ads::AdSize _bannerSize = sdk::ads::AdSize::MediumRectangle();
  std::array<engine::ui::RectTransform*, MAX_CONTENT> _content{};

  void AddContent(engine::ui::RectTransform* rect);
  // Places the content now (it also does so every frame its content is shown).
  void Fit();
  // The content's union on screen as it is placed now, in pixels.
  engine::Rect ContentOnScreen() const;

 protected:
  void Update() override;

 private:
  std::size_t _count = 0;
};

}  // namespace snowlark
