/*
 * Reserves a rectangle for each inked glyph, enlarged by the gap, and lets stb_rect_pack arrange
 * them, starting over on the next larger size whenever some do not fit. Positions are written only
 * after a complete fit, so a throw leaves them untouched.
 */
#include "AtlasPacker.h"

#include <stb_rect_pack.h>

#include <stdexcept>
#include <string>

namespace snowlark::fontbake {

AtlasPacker::Size AtlasPacker::Pack(std::vector<BakedGlyph*>& glyphs, int gap) {
  static constexpr Size SIZES[] = {{512, 512}, {1024, 512}, {1024, 1024}, {2048, 1024}, {2048, 2048}};
  std::vector<stbrp_rect> rects;
  for (std::size_t i = 0; i < glyphs.size(); ++i) {
    if (glyphs[i]->width == 0) continue;
    stbrp_rect r{};
    r.id = static_cast<int>(i);
    r.w = glyphs[i]->width + gap;
    r.h = glyphs[i]->height + gap;
    rects.push_back(r);
  }
  for (const Size& size : SIZES) {
    std::vector<stbrp_node> nodes(static_cast<std::size_t>(size.width));
    stbrp_context context{};
    // The gap sits right and below each bitmap; the atlas gives the same room on its left and top.
    stbrp_init_target(&context, size.width - gap, size.height - gap, nodes.data(), static_cast<int>(nodes.size()));
    if (stbrp_pack_rects(&context, rects.data(), static_cast<int>(rects.size())) == 1) {
      for (const stbrp_rect& r : rects) {
        // The id leads back to the glyph, since inkless ones were skipped. With gap 2, a 10-wide
        // glyph packed at x 0 covers atlas columns 2 to 11, leaving 12 and 13 empty.
        glyphs[static_cast<std::size_t>(r.id)]->atlasX = r.x + gap;
        glyphs[static_cast<std::size_t>(r.id)]->atlasY = r.y + gap;
      }
      return size;
    }
  }
  throw std::runtime_error(std::to_string(rects.size()) + " glyphs do not fit in a 2048x2048 atlas; lower --em or --padding");
}

}  // namespace snowlark::fontbake
