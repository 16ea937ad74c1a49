// Building the stand-ins' windows out of engine UI parts, and the look they share: the plain
// look of the system's own windows, not the game's.
#pragma once

#include <string>
#include <string_view>

#include "engine/core/Math.h"
#include "engine/ui/TextAlignment.h"

namespace engine {
class Transform;
}
namespace engine::ui {
class Image;
class RectTransform;
class Text;
}  // namespace engine::ui

namespace sdk::ui {

inline constexpr engine::Color Scrim{0.0f, 0.0f, 0.0f, 0.55f};
inline constexpr engine::Color DialogSurface{0.98f, 0.98f, 0.98f, 1.0f};
inline constexpr engine::Color DialogText{0.13f, 0.13f, 0.13f, 1.0f};
inline constexpr engine::Color DialogSecondaryText{0.33f, 0.33f, 0.33f, 1.0f};
inline constexpr engine::Color DialogButtonText{0.0f, 0.47f, 0.42f, 1.0f};
inline constexpr engine::Color PressedTint{0.0f, 0.0f, 0.0f, 0.10f};
inline constexpr engine::Color Clear{0.0f, 0.0f, 0.0f, 0.0f};

// A rectangle under `parent` with both anchors at `anchor`, its pivot there too, `size` canvas
// units and its pivot at `position` from the anchor.
engine::ui::RectTransform* Rect(std::string name, engine::Transform* parent, engine::Vector2 anchor, engine::Vector2 position,
                                engine::Vector2 size);
// Covers the whole parent.
engine::ui::RectTransform* FullRect(std::string name, engine::Transform* parent);
// Covers the screen's safe area (clear of a notch and a home bar), under a parent that covers
// the whole screen; FitSafeArea keeps it there as the screen changes.
engine::ui::RectTransform* SafeAreaRect(std::string name, engine::Transform* parent);
void FitSafeArea(engine::ui::RectTransform& rect);
// The safe area's size in canvas units.
engine::Vector2 SafeAreaSize();
engine::ui::Image* Fill(engine::ui::RectTransform* rect, engine::Color color, std::string_view sprite = {});
engine::ui::Text* Label(engine::ui::RectTransform* rect, std::string_view text, float fontSize, engine::Color color,
                        engine::ui::TextAlignment alignment);
// Whether the screen point (pixels) lies in the rectangle as it is on screen now.
bool Contains(const engine::ui::RectTransform& rect, engine::Vector2 point);
// A dialog's width in dp: `preferred`, but never wider than the safe area less a margin.
float DialogWidthDp(float preferred);
// Sets a rectangle made by Rect() to `size` dp, its pivot `position` dp from its anchor.
void PlaceDp(engine::ui::RectTransform& rect, engine::Vector2 position, engine::Vector2 size);
// Canvas units for `dp` density-independent pixels, at the screen's density: 320 x 50 dp is
// 320 x 50 CSS pixels on a page, and dp x dpi / 160 pixels in a window.
float DpToCanvas(float dp);

}  // namespace sdk::ui
