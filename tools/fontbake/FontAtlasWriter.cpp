/*
 * Copies the glyph bitmaps of all faces into one single-channel image, saves it as PNG, then
 * describes it in a JSON file. The size and the glyph positions must come from the same Pack call
 * over these faces, because the copy relies on each bitmap lying inside the atlas. The image goes
 * first, so a failed PNG write throws before the JSON file is touched.
 */
#include "FontAtlasWriter.h"

#include <stb_image_write.h>

#include <nlohmann/json.hpp>

#include <cstring>
#include <fstream>
#include <stdexcept>

#include "Utf8.h"

namespace snowlark::fontbake {

namespace {

constexpr int FORMAT_VERSION = 1;

nlohmann::ordered_json FaceJson(const BakedFace& face) {
  nlohmann::ordered_json sources = nlohmann::ordered_json::array();
  for (const FontSource& s : face.sources) {
    sources.push_back({{"file", s.file}, {"family", s.family}, {"faceIndex", s.faceIndex}});
  }
  nlohmann::ordered_json glyphs = nlohmann::ordered_json::array();
  for (const BakedGlyph& g : face.glyphs) {
    glyphs.push_back({{"codepoint", static_cast<std::uint32_t>(g.codepoint)},
                      {"char", EncodeUtf8(g.codepoint)},
                      {"x", g.atlasX},
                      {"y", g.atlasY},
                      {"w", g.width},
                      {"h", g.height},
                      {"bearingX", g.bearingX},
                      {"bearingY", g.bearingY},
                      {"advance", g.advance},
                      {"source", g.source}});
  }
  nlohmann::ordered_json kerning = nlohmann::ordered_json::array();
  for (const KerningPair& k : face.kerning) {
    // Three plain numbers become a JSON array, [left, right, amount]; the braces would make an
    // object only if each item were a pair led by a string.
    kerning.push_back({static_cast<std::uint32_t>(k.left), static_cast<std::uint32_t>(k.right), k.amount});
  }
  // The descent is negative, so subtracting it adds its depth: 42 - (-12) + 0 gives a lineHeight
  // of 54.
  return {{"name", face.name},
          {"sources", sources},
          {"ascent", face.ascent},
          {"descent", face.descent},
          {"lineGap", face.lineGap},
          {"lineHeight", face.ascent - face.descent + face.lineGap},
          {"glyphs", glyphs},
          {"kerning", kerning}};
}

}  // namespace

void FontAtlasWriter::Write(const std::filesystem::path& folder, const std::string& name, AtlasPacker::Size size,
                            const std::vector<BakedFace>& faces, const SdfSettings& settings) {
  // Zero is the field's value far outside the ink, so the gaps between glyphs read as outside.
  std::vector<unsigned char> atlas(static_cast<std::size_t>(size.width) * static_cast<std::size_t>(size.height), 0);
  for (const BakedFace& face : faces) {
    for (const BakedGlyph& g : face.glyphs) {
      for (int row = 0; row < g.height; ++row) {
        // Rows are copied singly because the atlas has its own row length: in a 512-wide atlas,
        // row 3 of a glyph at (14, 2) starts at byte 5 * 512 + 14 = 2574.
        std::memcpy(&atlas[static_cast<std::size_t>(g.atlasY + row) * static_cast<std::size_t>(size.width) +
                           static_cast<std::size_t>(g.atlasX)],
                    &g.pixels[static_cast<std::size_t>(row) * static_cast<std::size_t>(g.width)],
                    static_cast<std::size_t>(g.width));
      }
    }
  }
  const std::filesystem::path png = folder / (name + ".png");
  if (stbi_write_png(png.string().c_str(), size.width, size.height, 1, atlas.data(), size.width) == 0) {
    throw std::runtime_error("cannot write " + png.string());
  }

  nlohmann::ordered_json faceList = nlohmann::ordered_json::array();
  for (const BakedFace& face : faces) faceList.push_back(FaceJson(face));
  const nlohmann::ordered_json doc = {
      {"format", "snowlark-sdf-font"},
      {"version", FORMAT_VERSION},
      {"atlas", {{"image", png.filename().string()}, {"width", size.width}, {"height", size.height}, {"channels", 1}}},
      {"sdf",
       {{"emSize", settings.emPixels},
        {"padding", settings.padding},
        {"onEdgeValue", settings.onEdgeValue},
        {"pixelDistScale", settings.PixelDistScale()}}},
      {"faces", faceList}};

  const std::filesystem::path json = folder / (name + ".json");
  std::ofstream out(json, std::ios::binary | std::ios::trunc);
  out << doc.dump(1) << '\n';
  // Closing flushes what is still buffered, so the check below also sees a write that fails only
  // at that point.
  out.close();
  if (!out) throw std::runtime_error("cannot write " + json.string());
}

}  // namespace snowlark::fontbake
