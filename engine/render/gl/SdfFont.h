// engine::gl::SdfFont: one face of the baked signed-distance-field text atlas, as written by
// tools/fontbake (README.md there): <name>.json with the metrics and <name>.png, one 8-bit channel
// of distance values (onEdgeValue on a glyph's outline, higher inside).
//
// Metrics are in atlas pixels at the em size the field was baked at; the text layout scales them.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

namespace engine::gl {

struct SdfGlyph {
  char32_t codepoint = 0;
  int x = 0, y = 0;  // the bitmap's top-left corner in the atlas, rows counted from the top
  int width = 0, height = 0;  // 0 for glyphs without ink (space)
  int bearingX = 0;  // pen position to the bitmap's left edge
  int bearingY = 0;  // baseline up to the bitmap's top edge
  float advance = 0;
};

class SdfFont {
 public:
  // Reads folder/name.json and the atlas image it names; false with a message naming the file
  // and what is wrong with it.
  bool Load(const std::string& folder, const std::string& name, const std::string& faceName, std::string* error);
  // The metrics part of Load, from the JSON text; `source` names it in messages. The atlas size
  // is taken from the JSON; pixels come with SetAtlasPixels.
  bool ParseMetrics(const std::string& jsonText, const std::string& faceName, const std::string& source,
                    std::string* error);
  void SetAtlasPixels(std::vector<uint8_t> pixels, int width, int height);

  // The glyph for a code point, or null when the atlas lacks it.
  const SdfGlyph* Find(char32_t codepoint) const;
  // Added to the left glyph's advance when `right` follows it.
  float Kerning(char32_t left, char32_t right) const;

  const std::string& FaceName() const { return _faceName; }
  float Ascent() const { return _ascent; }
  float Descent() const { return _descent; }  // negative
  float LineHeight() const { return _lineHeight; }
  float EmSize() const { return _emSize; }
  // Field value change per atlas pixel of distance (0..255 scale).
  float PixelDistScale() const { return _pixelDistScale; }
  float OnEdgeValue() const { return _onEdgeValue; }
  int AtlasWidth() const { return _atlasWidth; }
  int AtlasHeight() const { return _atlasHeight; }
  const std::vector<uint8_t>& AtlasPixels() const { return _pixels; }
  std::size_t GlyphCount() const { return _glyphs.size(); }

 private:
  struct Kern {
    char32_t left, right;
    float amount;
  };

  std::string _faceName;
  float _ascent = 0, _descent = 0, _lineHeight = 0;
  float _emSize = 0, _pixelDistScale = 0, _onEdgeValue = 128;
  int _atlasWidth = 0, _atlasHeight = 0;
  std::string _imageName;
  std::vector<SdfGlyph> _glyphs;  // ascending code points
  std::vector<Kern> _kerning;     // ascending (left, right)
  std::vector<uint8_t> _pixels;
};

}  // namespace engine::gl
