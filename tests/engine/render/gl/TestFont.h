// A made-up font for layout tests: every glyph 10 pixels wide and high with a 10-pixel advance,
// ascent 8, descent -2 (a 10-pixel line), so positions can be worked out by hand.
#pragma once

#include <gtest/gtest.h>

#include <string>

#include "engine/render/gl/SdfFont.h"

namespace gltest {

// Glyphs: space (no ink), '?', 'A', 'B', 'C', 'V', and the kana あいうえお. Kerning A,V: -3.
inline std::string TestFontJson() {
  std::string glyphs;
  int x = 0;
  auto add = [&](char32_t c, int w) {
    if (!glyphs.empty()) glyphs += ",";
    glyphs += "{\"codepoint\":" + std::to_string(static_cast<uint32_t>(c)) + ",\"x\":" + std::to_string(x) +
              ",\"y\":0,\"w\":" + std::to_string(w) + ",\"h\":" + std::to_string(w) +
              ",\"bearingX\":0,\"bearingY\":8,\"advance\":10,\"source\":0}";
    x += 12;
  };
  add(U' ', 0);
  add(U'?', 10);
  for (char32_t c : {U'A', U'B', U'C', U'V'}) add(c, 10);
  for (char32_t c : {U'あ', U'い', U'う', U'え', U'お'}) add(c, 10);
  return R"({"format":"snowlark-sdf-font","version":1,
    "atlas":{"image":"Test.png","width":256,"height":16,"channels":1},
    "sdf":{"emSize":10,"padding":2,"onEdgeValue":128,"pixelDistScale":64},
    "faces":[{"name":"Regular","ascent":8,"descent":-2,"lineGap":0,"lineHeight":10,
      "glyphs":[)" + glyphs + R"(],"kerning":[[65,86,-3]]}]})";
}

inline engine::gl::SdfFont TestFont() {
  engine::gl::SdfFont font;
  std::string error;
  EXPECT_TRUE(font.ParseMetrics(TestFontJson(), "Regular", "test font", &error)) << error;
  return font;
}

}  // namespace gltest
