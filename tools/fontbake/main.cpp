// snowlark_fontbake: bakes the game's text glyphs into one signed-distance-field atlas.
//
//   snowlark_fontbake --out DIR [--name NAME] [--em PX] [--padding PX]
//                     [--ascii] [--chars FILE]...
//                     --face NAME --font SPEC [--font SPEC]... [--face NAME --font SPEC...]...
//
// Every face gets every character: --ascii adds printable ASCII, each --chars file adds its
// characters. A face's fonts are tried in order for each character (Latin font first, then the
// CJK font). A font SPEC is "path", "path#index" or "path#Family Name" for a collection.
// Writes DIR/NAME.png and DIR/NAME.json (default NAME: FontAtlas); README.md describes both.

#include <cstdlib>
#include <exception>
#include <filesystem>
#include <string>
#include <vector>

#include "AtlasPacker.h"
#include "CharacterSet.h"
#include "FaceBaker.h"
#include "FontAtlasWriter.h"
#include "FontFile.h"
#include "engine/core/Log.h"

namespace fs = std::filesystem;
using namespace snowlark::fontbake;

namespace {

constexpr int ATLAS_GAP = 1;  // keeps bilinear filtering of one glyph from reading the next

struct FaceRequest {
  std::string name;
  std::vector<std::string> fonts;
};

struct Options {
  fs::path out;
  std::string name = "FontAtlas";
  SdfSettings sdf;
  bool ascii = false;
  std::vector<fs::path> charFiles;
  std::vector<FaceRequest> faces;
};

[[noreturn]] void Usage(const std::string& problem) {
  engine::LogError("snowlark_fontbake: " + problem);
  engine::LogError(
      "usage: snowlark_fontbake --out DIR [--name NAME] [--em PX] [--padding PX] [--ascii] [--chars FILE]... "
      "--face NAME --font SPEC [--font SPEC]...");
  std::exit(2);
}

int PositiveNumber(const std::string& flag, const std::string& text) {
  try {
    std::size_t used = 0;
    const int value = std::stoi(text, &used);
    if (used == text.size() && value > 0 && value <= 512) return value;
  } catch (const std::exception&) {
  }
  Usage(flag + " wants a whole number of pixels from 1 to 512, not '" + text + "'");
}

Options Parse(int argc, char** argv) {
  Options o;
  for (int i = 1; i < argc; ++i) {
    const std::string flag = argv[i];
    auto value = [&]() -> std::string {
      if (i + 1 >= argc) Usage(flag + " needs a value");
      return argv[++i];
    };
    if (flag == "--out") {
      o.out = value();
    } else if (flag == "--name") {
      o.name = value();
    } else if (flag == "--em") {
      o.sdf.emPixels = static_cast<float>(PositiveNumber(flag, value()));
    } else if (flag == "--padding") {
      const int padding = PositiveNumber(flag, value());
      if (padding > 127) Usage("--padding must be at most 127");
      o.sdf.padding = padding;
    } else if (flag == "--ascii") {
      o.ascii = true;
    } else if (flag == "--chars") {
      o.charFiles.emplace_back(value());
    } else if (flag == "--face") {
      o.faces.push_back({value(), {}});
    } else if (flag == "--font") {
      if (o.faces.empty()) Usage("--font comes after the --face it belongs to");
      o.faces.back().fonts.push_back(value());
    } else {
      Usage("unknown argument '" + flag + "'");
    }
  }
  if (o.out.empty()) Usage("--out is missing");
  if (o.faces.empty()) Usage("no --face given");
  for (const FaceRequest& f : o.faces) {
    if (f.fonts.empty()) Usage("face '" + f.name + "' has no --font");
  }
  return o;
}

}  // namespace

int main(int argc, char** argv) {
  const Options options = Parse(argc, argv);
  try {
    CharacterSet characters;
    if (options.ascii) characters.AddPrintableAscii();
    for (const fs::path& file : options.charFiles) characters.AddFile(file);
    if (characters.Codepoints().empty()) throw std::runtime_error("no characters to bake (use --ascii or --chars)");

    std::vector<BakedFace> faces;
    for (const FaceRequest& request : options.faces) {
      std::vector<FontFile> fonts;
      for (const std::string& spec : request.fonts) fonts.push_back(FontFile::Open(spec));
      faces.push_back(FaceBaker::Bake(request.name, fonts, characters.Codepoints(), options.sdf));
    }

    std::vector<BakedGlyph*> glyphs;
    for (BakedFace& face : faces) {
      for (BakedGlyph& g : face.glyphs) glyphs.push_back(&g);
    }
    const AtlasPacker::Size size = AtlasPacker::Pack(glyphs, ATLAS_GAP);
    fs::create_directories(options.out);
    FontAtlasWriter::Write(options.out, options.name, size, faces, options.sdf);
  } catch (const std::exception& e) {
    engine::LogError(std::string("snowlark_fontbake: ") + e.what());
    return 1;
  }
  return 0;
}
