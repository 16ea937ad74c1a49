// Building blocks for the scenes' UI: the game's palette, and one call per kind of UI part
// (canvas, element, label, button, slider) with its layout. Sizes are canvas units of the
// 750 x 1334 design screen.
#pragma once

#include <string>
#include <string_view>

#include "engine/core/Math.h"
#include "engine/ui/TextAlignment.h"
#include "engine/ui/UIElementAnimation.h"
#include "sdk/ads/AdTypes.h"

namespace engine {
class SceneObject;
class Transform;
}  // namespace engine

namespace engine::ui {
class Button;
class Canvas;
class Image;
class RectTransform;
class Slider;
class Text;
}  // namespace engine::ui

namespace snowlark {
class BannerClearance;
}

namespace snowlark::scenes {

// A snowy palette: white and pale blue grounds, deep navy text, one warm accent.
namespace uipalette {
inline constexpr engine::Color Snow{0.97f, 0.98f, 1.0f, 1.0f};
inline constexpr engine::Color PaleBlue{0.82f, 0.91f, 0.98f, 1.0f};
inline constexpr engine::Color Ice{0.42f, 0.66f, 0.90f, 1.0f};
inline constexpr engine::Color Navy{0.10f, 0.15f, 0.32f, 1.0f};
inline constexpr engine::Color Dusk{0.30f, 0.42f, 0.62f, 1.0f};  // second lines of text
inline constexpr engine::Color Accent{0.97f, 0.55f, 0.24f, 1.0f};
inline constexpr engine::Color White{1.0f, 1.0f, 1.0f, 1.0f};
inline constexpr engine::Color Shade{0.06f, 0.09f, 0.20f, 0.55f};  // behind menus over the run
}  // namespace uipalette

// Shapes the renderer draws for images by sprite name.
inline constexpr const char* SPRITE_ROUNDED_RECT = "Rounded:28";
inline constexpr const char* SPRITE_PANEL = "Rounded:40";
inline constexpr const char* SPRITE_PILL = "Pill";
inline constexpr const char* SPRITE_CIRCLE = "Circle";

// A rectangle of `size` whose centre sits at `position` from `anchor` (normalised in the parent).
struct Place {
  engine::Vector2 anchor{0.5f, 0.5f};
  engine::Vector2 position{0, 0};
  engine::Vector2 size{100, 100};
};

inline constexpr engine::Vector2 CENTER{0.5f, 0.5f};
inline constexpr engine::Vector2 TOP{0.5f, 1.0f};
inline constexpr engine::Vector2 BOTTOM{0.5f, 0.0f};
inline constexpr engine::Vector2 TOP_RIGHT{1.0f, 1.0f};
inline constexpr engine::Vector2 TOP_LEFT{0.0f, 1.0f};

// A canvas at the scene root (or under `parent`), drawn above canvases of lower order.
engine::ui::Canvas* MakeCanvas(std::string name, int sortOrder, engine::Transform* parent = nullptr);
engine::ui::RectTransform* MakeRect(std::string name, engine::Transform* parent, const Place& place);
// Covers the whole parent.
engine::ui::RectTransform* MakeFullRect(std::string name, engine::Transform* parent);
// The layout space every view's parts are placed in: the design screen's width, and the height
// the tallest menu needs. Narrower or shorter safe areas shrink a view as a whole to this.
inline constexpr engine::Vector2 DESIGN_LAYOUT_SIZE{750, 1100};

// Covers the whole parent, fitted into the screen's safe area when it is created (clear of
// notches and rounded corners), and never smaller than DESIGN_LAYOUT_SIZE: on a narrower screen
// the view shrinks as a whole. The root of a view.
engine::ui::RectTransform* MakeSafeAreaRect(std::string name, engine::Transform* parent);
// Covers the whole parent and keeps what is added to it (BannerClearance::AddContent) out of the
// way of a banner of `banner` at the bottom: a view's element goes below it.
BannerClearance* MakeBannerClearance(engine::Transform* parent, sdk::ads::AdSize banner);
engine::ui::Image* MakeImage(std::string name, engine::Transform* parent, const Place& place, engine::Color color,
                             std::string_view sprite = {});
engine::ui::Text* MakeLabel(std::string name, engine::Transform* parent, const Place& place, std::string_view text, float fontSize,
                            engine::Color color, engine::ui::TextAlignment alignment = engine::ui::TextAlignment::MiddleCenter);
// A rounded, coloured button with a centred label and a press look. It starts switched off: a
// view's buttons work exactly while the view is shown.
engine::ui::Button* MakeButton(std::string name, engine::Transform* parent, const Place& place, engine::Color fill,
                               std::string_view label, float fontSize, engine::Color labelColor = uipalette::White);
// A 0..1 slider: a pale track, an accent fill up to the value and a round handle.
engine::ui::Slider* MakeSlider(std::string name, engine::Transform* parent, const Place& place);
// A UI element over the whole parent, hidden (inactive) until the UI element manager shows it.
engine::SceneObject* MakeElement(std::string name, std::string_view category, engine::Transform* parent,
                                 const engine::ui::UIElementAnimation& show, const engine::ui::UIElementAnimation& hide);
// A white rounded panel with a header line at its top; returns the panel's transform.
engine::Transform* MakePanel(std::string name, engine::Transform* parent, const Place& place, std::string_view header);

// The animations the panels use: a short zoom and fade in, a quicker fade out.
engine::ui::UIElementAnimation PanelShow();
engine::ui::UIElementAnimation PanelHide();
// A plain fade for in-run parts.
engine::ui::UIElementAnimation Fade(float seconds);

}  // namespace snowlark::scenes
