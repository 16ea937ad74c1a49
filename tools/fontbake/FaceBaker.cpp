/*
 * Builds a face in three steps: line metrics from the first font, a glyph for each character from
 * the earliest font that maps it, then kerning among the characters the first font drew. All fonts
 * are scaled to the same em size, so their glyphs can share a line. A character without a glyph in
 * any font ends the bake with an exception.
 */
#include "FaceBaker.h"

#include <cmath>
#include <stdexcept>
#include <utility>

#include "DistanceField.h"
#include "Utf8.h"

namespace snowlark::fontbake {

namespace {

// Three decimals are plenty for pixel metrics and keep the metrics file readable.
double Round3(double v) { return std::round(v * 1000.0) / 1000.0; }

BakedGlyph BakeGlyph(const FontFile& font, int source, char32_t codepoint, int glyph, const SdfSettings& settings) {
  const float scale = font.ScaleForEm(settings.emPixels);
  BakedGlyph out;
  out.codepoint = codepoint;
  out.source = source;
  int advance = 0;
  int leftBearing = 0;
  stbtt_GetGlyphHMetrics(&font.Info(), glyph, &advance, &leftBearing);
  out.advance = Round3(static_cast<double>(advance) * scale);

  GlyphField field = DistanceField::Bake(font.Info(), glyph, scale, settings);
  out.width = field.width;
  out.height = field.height;
  out.bearingX = field.left;
  // The field measures y downwards and the bearing upwards: a top of -40 becomes a bearingY of 40.
  // Both bearings include the padding, while the advance does not.
  out.bearingY = -field.top;
  out.pixels = std::move(field.values);
  return out;
}

}  // namespace

BakedFace FaceBaker::Bake(const std::string& name, const std::vector<FontFile>& fonts,
                          const std::set<char32_t>& characters, const SdfSettings& settings) {
  if (fonts.empty()) throw std::runtime_error("face '" + name + "' has no font");
  BakedFace face;
  face.name = name;
  for (const FontFile& f : fonts) {
    // Pushed in the order of fonts, so a glyph's source number indexes this list.
    face.sources.push_back({std::filesystem::path(f.Path()).filename().string(), f.Family(), f.FaceIndex()});
  }

  // Line metrics come from the first font: its text sets the line.
  const FontFile& primary = fonts.front();
  const float primaryScale = primary.ScaleForEm(settings.emPixels);
  int ascent = 0, descent = 0, lineGap = 0;
  stbtt_GetFontVMetrics(&primary.Info(), &ascent, &descent, &lineGap);
  face.ascent = Round3(static_cast<double>(ascent) * primaryScale);
  face.descent = Round3(static_cast<double>(descent) * primaryScale);
  face.lineGap = Round3(static_cast<double>(lineGap) * primaryScale);

  std::vector<int> primaryGlyphs;  // glyph ids of the characters drawn by the first font
  std::vector<char32_t> primaryCodepoints;
  // The set iterates in ascending order, which gives face.glyphs the order BakedFace promises.
  for (char32_t c : characters) {
    bool found = false;
    for (std::size_t i = 0; i < fonts.size() && !found; ++i) {
      const int glyph = fonts[i].FindGlyph(c);
      if (glyph == 0) continue;
      face.glyphs.push_back(BakeGlyph(fonts[i], static_cast<int>(i), c, glyph, settings));
      if (i == 0) {
        primaryGlyphs.push_back(glyph);
        primaryCodepoints.push_back(c);
      }
      found = true;
    }
    if (!found) {
      throw std::runtime_error("no font of face '" + name + "' has a glyph for " + CodepointName(c) + " '" +
                               EncodeUtf8(c) + "'");
    }
  }

  // Kerning only within the first font; pairs across fonts have no kerning data.
  for (std::size_t a = 0; a < primaryGlyphs.size(); ++a) {
    for (std::size_t b = 0; b < primaryGlyphs.size(); ++b) {
      // Every ordered pair is looked up, a character with itself included, since AV and VA can
      // differ; 95 characters mean 9025 lookups.
      const int units = stbtt_GetGlyphKernAdvance(&primary.Info(), primaryGlyphs[a], primaryGlyphs[b]);
      const double amount = Round3(static_cast<double>(units) * primaryScale);
      // The test follows the rounding, so an adjustment under 0.0005 pixels is dropped together
      // with the pairs that have none.
      if (amount != 0.0) face.kerning.push_back({primaryCodepoints[a], primaryCodepoints[b], amount});
    }
  }
  return face;
}

}  // namespace snowlark::fontbake
