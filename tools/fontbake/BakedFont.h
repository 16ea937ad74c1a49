// What the baker produces: distance-field glyphs and metrics of each face, in pixels at the
// em size the field was baked at.
#pragma once

#include <string>
#include <vector>

namespace snowlark::fontbake {

struct SdfSettings {
  float emPixels = 48.0f;           // one em of every font is this many pixels
  int padding = 6;                  // pixels of field around each glyph's outline
  unsigned char onEdgeValue = 128;  // the value exactly on the outline
  // Value change per pixel of distance; chosen so the field reaches 0 at `padding` pixels out.
  double PixelDistScale() const { return static_cast<double>(onEdgeValue) / padding; }
};

struct BakedGlyph {
  char32_t codepoint = 0;
  int source = 0;  // index of the font in the face's list that drew it
  int width = 0;   // 0 for glyphs without ink (space)
  int height = 0;
  int bearingX = 0;  // pen position to the bitmap's left edge
  int bearingY = 0;  // baseline up to the bitmap's top edge
  double advance = 0.0;
  int atlasX = 0;
  int atlasY = 0;
  std::vector<unsigned char> pixels;  // width * height distance values, rows top to bottom
};

struct KerningPair {
  char32_t left;
  char32_t right;
  double amount;  // added to the left glyph's advance when followed by the right one
};

struct FontSource {
  std::string file;  // file name without folders
  std::string family;
  int faceIndex;
};

struct BakedFace {
  std::string name;
  std::vector<FontSource> sources;
  double ascent = 0.0;   // above the baseline, positive
  double descent = 0.0;  // below the baseline, negative
  double lineGap = 0.0;
  std::vector<BakedGlyph> glyphs;  // ascending code points
  std::vector<KerningPair> kerning;
};

}  // namespace snowlark::fontbake
