// The text atlas that tools/fontbake generates into the build tree: every character the game
// needs is in every face, with a rect of real distance-field ink inside the atlas.
#include <stb_image.h>

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <map>
#include <set>
#include <string>
#include <vector>

namespace {

namespace fs = std::filesystem;

// The baked atlas is checked from two sides: its JSON metrics against the character lists, and its
// glyph rects against the pixels of the image. The fixture loads both afresh for each test and
// takes the image's file name from the metrics, so the metrics must parse first. ReadCharacterList
// turns the lists into sets of code points, which are then looked up in each face.
const fs::path FONTS = fs::path(SNOWLARK_ASSETS_DIR) / "Fonts";
const fs::path CHAR_LISTS = fs::path(SNOWLARK_TOOLS_SOURCE_DIR) / "fontbake";

// Characters of a list file: everything but spaces, line breaks and '#' comment lines.
std::set<char32_t> ReadCharacterList(const fs::path& path) {
  std::ifstream in(path, std::ios::binary);
  std::set<char32_t> out;
  std::string line;
  while (std::getline(in, line)) {
    // Only a '#' at the very start makes a comment line; anywhere else it counts as a character.
    if (!line.empty() && line.front() == '#') continue;
    for (std::size_t i = 0; i < line.size();) {
      const auto lead = static_cast<unsigned char>(line[i]);
      // The first byte of a UTF-8 character tells how many bytes follow it. The list must be
      // well-formed UTF-8, since the bytes are not validated.
      const int extra = lead < 0x80 ? 0 : lead < 0xE0 ? 1 : lead < 0xF0 ? 2 : 3;
      char32_t cp = extra == 0 ? lead : lead & (0x3F >> extra);
      // Each following byte adds six bits: E7 A2 BA starts as 0x7, becomes 0x1E2 and ends as
      // 0x78BA.
      for (int k = 1; k <= extra; ++k) cp = (cp << 6) | (static_cast<unsigned char>(line[i + static_cast<std::size_t>(k)]) & 0x3F);
      i += static_cast<std::size_t>(extra) + 1;
      if (cp != U' ' && cp != U'\r' && cp != U'\t') out.insert(cp);
    }
  }
  return out;
}

class FontAtlas : public ::testing::Test {
 protected:
  void SetUp() override {
    std::ifstream in(FONTS / "FontAtlas.json");
    ASSERT_TRUE(in) << "missing " << (FONTS / "FontAtlas.json");
    metrics = nlohmann::json::parse(in);
    int channelsInFile = 0;
    // The final 1 asks for one channel whatever the file holds; channelsInFile still reports the
    // file's own number, which is checked below.
    unsigned char* data = stbi_load((FONTS / metrics["atlas"]["image"].get<std::string>()).string().c_str(), &width,
                                    &height, &channelsInFile, 1);
    ASSERT_NE(data, nullptr) << "cannot read the atlas image: " << stbi_failure_reason();
    pixels.assign(data, data + static_cast<std::size_t>(width) * static_cast<std::size_t>(height));
    stbi_image_free(data);
    EXPECT_EQ(channelsInFile, 1) << "the atlas is one channel of distances";
  }

  unsigned char Pixel(int x, int y) const { return pixels[static_cast<std::size_t>(y) * static_cast<std::size_t>(width) + static_cast<std::size_t>(x)]; }

  nlohmann::json metrics;
  int width = 0;
  int height = 0;
  std::vector<unsigned char> pixels;
};

TEST_F(FontAtlas, ImageMatchesTheMetricsAndStaysWithinTheSizeLimit) {
  EXPECT_EQ(metrics["format"], "snowlark-sdf-font");
  EXPECT_EQ(metrics["atlas"]["width"].get<int>(), width);
  EXPECT_EQ(metrics["atlas"]["height"].get<int>(), height);
  EXPECT_LE(width, 2048);
  EXPECT_LE(height, 2048);
  const auto& sdf = metrics["sdf"];
  EXPECT_GT(sdf["emSize"].get<double>(), 0.0);
  EXPECT_GT(sdf["padding"].get<int>(), 0);
  // The value falls by pixelDistScale for each pixel away from the outline: with a padding of 8
  // and an edge value of 128, for instance, the scale must be 16.
  EXPECT_NEAR(sdf["pixelDistScale"].get<double>() * sdf["padding"].get<int>(), sdf["onEdgeValue"].get<double>(), 1e-6)
      << "the field should fade to 0 exactly at the padding";
}

TEST_F(FontAtlas, EveryFaceHasEveryCharacterTheGameShows) {
  std::set<char32_t> required = ReadCharacterList(CHAR_LISTS / "japanese_chars.txt");
  // Counted before the symbols and ASCII join the set, so they cannot hide a short Japanese list.
  const std::size_t japaneseCount = required.size();
  ASSERT_GE(japaneseCount, 30u) << "the Japanese texts went missing from the list";
  for (char32_t c : ReadCharacterList(CHAR_LISTS / "symbol_chars.txt")) required.insert(c);
  // Printable ASCII without the space, which has no ink to measure and is checked on its own
  // below.
  for (char32_t c = 0x21; c <= 0x7E; ++c) required.insert(c);
  // The loop below looks only for what the lists name, so a character dropped from them would
  // otherwise go unnoticed.
  for (const char32_t c : {U'確', U'終', U'評', U'は', U'ー', U'？', U'！', U'。'}) {
    ASSERT_TRUE(required.contains(c)) << "list lacks U+" << std::hex << static_cast<unsigned>(c);
  }

  ASSERT_FALSE(metrics["faces"].empty());
  for (const auto& face : metrics["faces"]) {
    std::map<char32_t, nlohmann::json> glyphs;
    for (const auto& g : face["glyphs"]) glyphs[g["codepoint"].get<char32_t>()] = g;
    ASSERT_TRUE(glyphs.contains(U' ')) << "space gives the word gap";
    EXPECT_GT(glyphs[U' ']["advance"].get<double>(), 0.0);
    for (char32_t c : required) {
      // This must stop the test before the lookup below, because operator[] would insert an empty
      // entry for a missing character.
      ASSERT_TRUE(glyphs.contains(c)) << face["name"] << " lacks U+" << std::hex << static_cast<unsigned>(c);
      const auto& g = glyphs[c];
      EXPECT_GT(g["w"].get<int>(), 0) << face["name"] << " U+" << std::hex << static_cast<unsigned>(c);
      EXPECT_GT(g["h"].get<int>(), 0) << face["name"] << " U+" << std::hex << static_cast<unsigned>(c);
      EXPECT_GT(g["advance"].get<double>(), 0.0);
    }
    EXPECT_GT(face["ascent"].get<double>(), 0.0);
    EXPECT_LT(face["descent"].get<double>(), 0.0);
  }
}

TEST_F(FontAtlas, RectsHoldInkInsideAFieldThatFadesOutAndNeverOverlap) {
  const int onEdge = metrics["sdf"]["onEdgeValue"].get<int>();
  struct Rect {
    int x, y, w, h;
    std::string what;
  };
  std::vector<Rect> rects;
  for (const auto& face : metrics["faces"]) {
    for (const auto& g : face["glyphs"]) {
      const Rect r{g["x"], g["y"], g["w"], g["h"], face["name"].get<std::string>() + " " + g["char"].get<std::string>()};
      // A glyph without width, such as a space, has no pixels to check and can overlap nothing.
      if (r.w == 0) continue;
      // Pixel does no bounds check, so the rect must be known to fit before its pixels are read.
      ASSERT_TRUE(r.x >= 0 && r.y >= 0 && r.x + r.w <= width && r.y + r.h <= height) << r.what << " leaves the atlas";
      int inside = 0;
      int border = 0;
      for (int y = r.y; y < r.y + r.h; ++y) {
        for (int x = r.x; x < r.x + r.w; ++x) {
          if (Pixel(x, y) > onEdge) ++inside;
          const bool onBorder = x == r.x || y == r.y || x == r.x + r.w - 1 || y == r.y + r.h - 1;
          // Keeps the brightest border pixel; if even that is below the edge value, the outline
          // closes inside the rect.
          if (onBorder) border = std::max<int>(border, Pixel(x, y));
        }
      }
      EXPECT_GT(inside, 0) << r.what << " has no ink";
      EXPECT_LT(border, onEdge) << r.what << ": the outline touches the rect's edge";
      rects.push_back(r);
    }
  }
  for (std::size_t i = 0; i < rects.size(); ++i) {
    for (std::size_t k = i + 1; k < rects.size(); ++k) {
      const Rect& a = rects[i];
      const Rect& b = rects[k];
      // Two rects are apart if one ends at or before the other's start on either axis. Touching is
      // allowed: x 0 with width 10 beside x 10 shares no column. Glyphs of all faces are in the
      // one list, so faces are compared with each other too.
      const bool apart = a.x + a.w <= b.x || b.x + b.w <= a.x || a.y + a.h <= b.y || b.y + b.h <= a.y;
      EXPECT_TRUE(apart) << a.what << " overlaps " << b.what;
    }
  }
}

}  // namespace
