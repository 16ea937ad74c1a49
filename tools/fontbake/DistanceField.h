// Signed distance field of one glyph, computed from its outline. The outline comes from
// stb_truetype and is flattened into line segments (quadratic and cubic curves alike, so CFF
// fonts such as Noto CJK work; stb_truetype's own field generator skips cubic curves), then
// every pixel centre gets its exact distance to the nearest segment, signed by the nonzero
// winding rule: positive inside the ink.
#pragma once

#include <stb_truetype.h>

#include <vector>

#include "BakedFont.h"

namespace snowlark::fontbake {

struct GlyphField {
  int width = 0;  // 0 when the glyph has no ink
  int height = 0;
  int left = 0;  // bitmap's top-left corner relative to the pen on the baseline, y down
  int top = 0;
  std::vector<unsigned char> values;
};

class DistanceField {
 public:
  // scale: pixels per font unit. The bitmap is the glyph's pixel box grown by settings.padding
  // on every side; value = onEdgeValue + distance * pixelDistScale, clamped to 0..255.
  static GlyphField Bake(const stbtt_fontinfo& font, int glyph, float scale, const SdfSettings& settings);
};

}  // namespace snowlark::fontbake
