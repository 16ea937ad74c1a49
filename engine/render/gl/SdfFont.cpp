/*
 * Loads one face of a baked distance-field font and answers glyph and kerning lookups on it. Load
 * reads the JSON, has ParseMetrics fill the metrics and tables, then decodes the image the JSON
 * names and keeps it only if the sizes agree. ParseMetrics sorts both tables, and the binary
 * searches in Find and Kerning depend on that order. A failure returns false, and fields parsed
 * before it keep their new values.
 */
#include "engine/render/gl/SdfFont.h"

#include <algorithm>
#include <fstream>
#include <iterator>

#include <nlohmann/json.hpp>
#include <stb/stb_image.h>

namespace engine::gl {

namespace {

// Stores the message if the caller wants one and returns false, so a failed check is a single
// return statement.
bool Fail(std::string* error, std::string text) {
  if (error) *error = std::move(text);
  return false;
}

}  // namespace

bool SdfFont::ParseMetrics(const std::string& jsonText, const std::string& faceName, const std::string& source,
                           std::string* error) {
  // The false argument turns parse exceptions off; malformed text yields a discarded value
  // instead.
  const nlohmann::json doc = nlohmann::json::parse(jsonText, nullptr, false);
  if (doc.is_discarded()) return Fail(error, source + " is not valid JSON");
  try {
    // value() falls back to its default when a key is absent, so a missing format fails like a
    // wrong one. at(), used for required fields, throws and ends in the catch below.
    if (doc.value("format", std::string()) != "snowlark-sdf-font")
      return Fail(error, source + " is not a snowlark SDF font (its \"format\" is not \"snowlark-sdf-font\")");
    if (doc.value("version", 0) != 1)
      return Fail(error, source + " has font format version " + doc.value("version", nlohmann::json()).dump() +
                             "; this game reads version 1");
    const auto& atlas = doc.at("atlas");
    _imageName = atlas.at("image").get<std::string>();
    _atlasWidth = atlas.at("width").get<int>();
    _atlasHeight = atlas.at("height").get<int>();
    if (_atlasWidth <= 0 || _atlasHeight <= 0 || atlas.value("channels", 1) != 1)
      return Fail(error, source + ": the atlas must be one channel with a positive size");
    const auto& sdf = doc.at("sdf");
    _emSize = sdf.at("emSize").get<float>();
    _pixelDistScale = sdf.at("pixelDistScale").get<float>();
    _onEdgeValue = sdf.at("onEdgeValue").get<float>();

    const nlohmann::json* face = nullptr;
    std::string names;
    for (const auto& f : doc.at("faces")) {
      const std::string name = f.at("name").get<std::string>();
      names += (names.empty() ? "" : ", ") + name;
      // The loop runs on after a match because the message below lists the faces; of two faces
      // with the same name the last one is taken.
      if (name == faceName) face = &f;
    }
    if (!face) return Fail(error, source + " has no face \"" + faceName + "\" (it has: " + names + ")");
    _faceName = faceName;
    _ascent = face->at("ascent").get<float>();
    _descent = face->at("descent").get<float>();
    _lineHeight = face->at("lineHeight").get<float>();
    // TextLayout divides by the line height, so zero must not get through.
    if (!(_lineHeight > 0)) return Fail(error, source + ": face \"" + faceName + "\" has no positive line height");

    _glyphs.clear();
    for (const auto& g : face->at("glyphs")) {
      SdfGlyph glyph;
      glyph.codepoint = g.at("codepoint").get<char32_t>();
      glyph.x = g.at("x").get<int>();
      glyph.y = g.at("y").get<int>();
      glyph.width = g.at("w").get<int>();
      glyph.height = g.at("h").get<int>();
      glyph.bearingX = g.at("bearingX").get<int>();
      glyph.bearingY = g.at("bearingY").get<int>();
      glyph.advance = g.at("advance").get<float>();
      // A glyph may touch the far edge: in an atlas 512 wide, x = 500 with width 12 passes and
      // width 13 fails.
      if (glyph.width < 0 || glyph.height < 0 || glyph.x < 0 || glyph.y < 0 || glyph.x + glyph.width > _atlasWidth ||
          glyph.y + glyph.height > _atlasHeight)
        return Fail(error, source + ": glyph U+" + std::to_string(static_cast<uint32_t>(glyph.codepoint)) +
                               " lies outside the atlas");
      _glyphs.push_back(glyph);
    }
    std::sort(_glyphs.begin(), _glyphs.end(), [](const SdfGlyph& a, const SdfGlyph& b) { return a.codepoint < b.codepoint; });

    _kerning.clear();
    if (face->contains("kerning"))
      for (const auto& k : face->at("kerning"))
        _kerning.push_back({k.at(0).get<char32_t>(), k.at(1).get<char32_t>(), k.at(2).get<float>()});
    // Must stay the same ordering as the comparison in Kerning.
    std::sort(_kerning.begin(), _kerning.end(),
              [](const Kern& a, const Kern& b) { return a.left != b.left ? a.left < b.left : a.right < b.right; });
  } catch (const nlohmann::json::exception& e) {
    return Fail(error, source + " lacks a field the game needs or has one of the wrong type (" + e.what() + ")");
  }
  return true;
}

// Also replaces the atlas size that ParseMetrics read, by which the layout divides to get texture
// coordinates.
void SdfFont::SetAtlasPixels(std::vector<uint8_t> pixels, int width, int height) {
  _pixels = std::move(pixels);
  _atlasWidth = width;
  _atlasHeight = height;
}

bool SdfFont::Load(const std::string& folder, const std::string& name, const std::string& faceName, std::string* error) {
  const std::string jsonPath = folder + "/" + name + ".json";
  std::ifstream in(jsonPath, std::ios::binary);
  if (!in) return Fail(error, "cannot read the text atlas metrics " + jsonPath + " (missing?)");
  // In one read: a character at a time costs the page a noticeable part of its start-up.
  in.seekg(0, std::ios::end);
  // tellg gives -1 on failure; the cast to size_t below would turn that into a huge length, hence
  // the check before it.
  const std::streamoff size = in.tellg();
  in.seekg(0, std::ios::beg);
  if (size < 0) return Fail(error, "cannot read the text atlas metrics " + jsonPath);
  std::string text(static_cast<std::size_t>(size), '\0');
  if (!in.read(text.data(), size)) return Fail(error, "cannot read the text atlas metrics " + jsonPath);
  if (!ParseMetrics(text, faceName, jsonPath, error)) return false;

  const std::string imagePath = folder + "/" + _imageName;
  int width = 0, height = 0, channels = 0;
  // The final 1 asks for one channel whatever the file holds, so the data is exactly width *
  // height bytes.
  stbi_uc* data = stbi_load(imagePath.c_str(), &width, &height, &channels, 1);
  if (!data) return Fail(error, "cannot read the text atlas image " + imagePath + " (" + stbi_failure_reason() + ")");
  std::vector<uint8_t> pixels(data, data + static_cast<std::size_t>(width) * static_cast<std::size_t>(height));
  stbi_image_free(data);
  // The glyph rectangles were checked against the size in the JSON, so they hold only for an image
  // of that size.
  if (width != _atlasWidth || height != _atlasHeight)
    return Fail(error, "the text atlas image " + imagePath + " is " + std::to_string(width) + "x" + std::to_string(height) +
                           " but " + jsonPath + " says " + std::to_string(_atlasWidth) + "x" + std::to_string(_atlasHeight));
  SetAtlasPixels(std::move(pixels), width, height);
  return true;
}

// lower_bound stops at the first glyph not below the code point, which may be a higher one, hence
// the equality test. The pointer goes into the table and is stale once ParseMetrics fills it
// again.
const SdfGlyph* SdfFont::Find(char32_t codepoint) const {
  auto it = std::lower_bound(_glyphs.begin(), _glyphs.end(), codepoint,
                             [](const SdfGlyph& g, char32_t c) { return g.codepoint < c; });
  return it != _glyphs.end() && it->codepoint == codepoint ? &*it : nullptr;
}

// In atlas pixels, like the advance, so callers scale the sum of both. A pair that is not listed
// gives 0.
float SdfFont::Kerning(char32_t left, char32_t right) const {
  if (_kerning.empty()) return 0;
  auto it = std::lower_bound(_kerning.begin(), _kerning.end(), Kern{left, right, 0}, [](const Kern& a, const Kern& b) {
    return a.left != b.left ? a.left < b.left : a.right < b.right;
  });
  return it != _kerning.end() && it->left == left && it->right == right ? it->amount : 0.0f;
}

}  // namespace engine::gl
