#include "engine/ui/TextMeasure.h"

namespace engine::ui {

namespace {

bool Fits(TextMeasure& measure, std::string_view text, const Rect& rect, float lineHeight, TextAlignment alignment) {
  bool brokeWord = false;
  const Rect bounds = measure.Bounds(text, rect, lineHeight, alignment, &brokeWord);
  // A hair of slack: the lines' widths are sums of rounded advances.
  return !brokeWord && bounds.width <= rect.width + 0.5f && bounds.height <= rect.height + 0.5f;
}

}  // namespace

float FitLineHeight(TextMeasure& measure, std::string_view text, const Rect& rect, float lineHeight, float smallest,
                    TextAlignment alignment) {
  if (text.empty() || !(lineHeight > smallest)) return lineHeight;
  if (Fits(measure, text, rect, lineHeight, alignment)) return lineHeight;
  if (!Fits(measure, text, rect, smallest, alignment)) return smallest;
  // Bisection: the fit is monotonic enough in the size, and a dozen steps are well under a pixel.
  float low = smallest, high = lineHeight;
  for (int i = 0; i < 12 && high - low > 0.25f; ++i) {
    const float mid = 0.5f * (low + high);
    if (Fits(measure, text, rect, mid, alignment))
      low = mid;
    else
      high = mid;
  }
  return low;
}

}  // namespace engine::ui
