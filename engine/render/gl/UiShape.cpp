/*
 * Maps a sprite name to a shape code and its parameter, converting sizes to pixels. Exact names
 * are tried first, then the "Rounded:" prefix with a number; whatever remains, a malformed number
 * included, becomes a plain rectangle with known set to false.
 */
#include "engine/render/gl/UiShape.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <string_view>

namespace engine::gl {

namespace {

constexpr float ROUNDED_FRACTION = 0.2f;

}  // namespace

UiShape ShapeForSprite(std::string_view name, float widthPixels, float heightPixels, float pixelsPerUnit) {
  const float shorter = std::max(0.0f, std::min(widthPixels, heightPixels));
  if (name.empty()) return {};
  if (name == "Rounded") return {UiShapeKind::RoundedRect, shorter * ROUNDED_FRACTION};
  if (name == "Pill") return {UiShapeKind::RoundedRect, shorter * 0.5f};
  if (name == "Circle") return {UiShapeKind::Ellipse, 0};
  if (name == "TriangleUp") return {UiShapeKind::Triangle, 0};
  if (name == "TriangleRight") return {UiShapeKind::Triangle, 1};
  if (name == "TriangleDown") return {UiShapeKind::Triangle, 2};
  if (name == "TriangleLeft") return {UiShapeKind::Triangle, 3};
  constexpr std::string_view rounded = "Rounded:";
  if (name.substr(0, rounded.size()) == rounded) {
    const std::string_view number = name.substr(rounded.size());
    // strtof, not from_chars: the browser build's C++ library has no float from_chars.
    char text[32] = {};
    // At most 31 characters fit, which leaves a terminating zero in the buffer. The listed
    // characters are refused because strtof would accept leading blanks, a plus sign and
    // hexadecimal.
    const bool fits = !number.empty() && number.size() < sizeof text && number.find_first_of(" \t\n+xX") == std::string_view::npos;
    if (fits) number.copy(text, number.size());
    char* end = nullptr;
    const float units = fits ? std::strtof(text, &end) : -1.0f;
    // The whole number must be consumed, so "24px" fails. The radius stops at half the shorter
    // side: 24 units at 2 pixels each on a 100 x 60 image give 30, not 48.
    if (fits && end == text + number.size() && units >= 0 && std::isfinite(units))
      return {UiShapeKind::RoundedRect, std::min(units * pixelsPerUnit, shorter * 0.5f)};
  }
  return {UiShapeKind::Rect, 0, false};
}

}  // namespace engine::gl
