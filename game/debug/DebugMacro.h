// Drawing on the debug overlay from anywhere, without holding the canvas. Only builds that define
// DEBUG_MODE (the debug preset) have it; elsewhere every DEBUG_DRAW(...) is removed before
// compiling, its arguments with it, so a release build pays nothing for it.
//
//   DEBUG_DRAW(DrawLabelLine(0, 2, color, "GC:{0:F1}", seconds));
#pragma once

#ifdef DEBUG_MODE

#include <initializer_list>
#include <string_view>

#include "engine/core/Math.h"

namespace snowlark {

class DebugMacro {
 public:
  // The overlay font's character cell, in canvas units.
  static constexpr int FontWidth = 11;
  static constexpr int FontHeight = 24;

  static void DrawPlane(float x, float y, float width, float height, engine::Color color);
  static void DrawLabel(float x, float y, engine::Color color, std::string_view text);
  static void DrawLabelLine(int x, int y, engine::Color color, std::string_view text);
  // The format variants: "{0:F1}"-style placeholders filled from the numbers that follow.
  template <class... Numbers>
  static void DrawLabel(float x, float y, engine::Color color, std::string_view format, Numbers... numbers) {
    DrawLabel(x, y, color, Format(format, {static_cast<double>(numbers)...}));
  }
  template <class... Numbers>
  static void DrawLabelLine(int x, int y, engine::Color color, std::string_view format, Numbers... numbers) {
    DrawLabelLine(x, y, color, Format(format, {static_cast<double>(numbers)...}));
  }

 private:
  // Formats into one buffer of the frame loop, valid until the next call.
  static std::string_view Format(std::string_view format, std::initializer_list<double> numbers);
};

}  // namespace snowlark

#define DEBUG_DRAW(call) ::snowlark::DebugMacro::call
#else
#define DEBUG_DRAW(call) static_cast<void>(0)
#endif
