/*
 * Marks a draw item as an image and gives it the sprite name.
 */
#include "engine/ui/Image.h"

#include "engine/ui/DrawItem.h"

namespace engine::ui {

void Image::Describe(DrawItem& item) const {
  item.kind = DrawItem::Kind::Image;
  item.spriteName = _spriteName;
}

}  // namespace engine::ui
