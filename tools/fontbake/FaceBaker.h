// Bakes the glyphs of one face: each character from the first of the face's fonts that has
// it, so Latin comes from the Latin font and Japanese from the CJK font after it.
#pragma once

#include <set>
#include <string>
#include <vector>

#include "BakedFont.h"
#include "FontFile.h"

namespace snowlark::fontbake {

class FaceBaker {
 public:
  // Throws std::runtime_error naming the character and the face when no font has a glyph for it.
  static BakedFace Bake(const std::string& name, const std::vector<FontFile>& fonts,
                        const std::set<char32_t>& characters, const SdfSettings& settings);
};

}  // namespace snowlark::fontbake
