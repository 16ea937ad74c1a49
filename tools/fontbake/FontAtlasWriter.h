// Writes the baked atlas: <name>.png (one 8-bit channel of distance values) and <name>.json
// (layout described in README.md beside this file).
#pragma once

#include <filesystem>
#include <string>
#include <vector>

#include "AtlasPacker.h"
#include "BakedFont.h"

namespace snowlark::fontbake {

class FontAtlasWriter {
 public:
  // Throws std::runtime_error naming the file that could not be written.
  static void Write(const std::filesystem::path& folder, const std::string& name, AtlasPacker::Size size,
                    const std::vector<BakedFace>& faces, const SdfSettings& settings);
};

}  // namespace snowlark::fontbake
