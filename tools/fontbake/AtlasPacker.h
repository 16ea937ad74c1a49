// Places glyph bitmaps in one atlas, trying sizes from small to large until all fit.
#pragma once

#include <vector>

#include "BakedFont.h"

namespace snowlark::fontbake {

class AtlasPacker {
 public:
  struct Size {
    int width;
    int height;
  };

  // Sets atlasX/atlasY of every glyph with ink, keeping `gap` empty pixels between bitmaps, and
  // returns the atlas size: the first of 512x512, 1024x512, 1024x1024, 2048x1024, 2048x2048
  // that holds them all. Throws std::runtime_error when even the largest does not.
  static Size Pack(std::vector<BakedGlyph*>& glyphs, int gap);
};

}  // namespace snowlark::fontbake
