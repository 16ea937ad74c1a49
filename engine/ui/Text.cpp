/*
 * Stores the string and fills a draw item with it, its font size and its alignment.
 */
#include "engine/ui/Text.h"

#include "engine/ui/DrawItem.h"

namespace engine::ui {

void Text::SetText(std::string_view text) { _text.assign(text); }

void Text::Describe(DrawItem& item) const {
  item.kind = DrawItem::Kind::Text;
  item.text = _text;
  item.fontSize = _fontSize;
  item.alignment = _alignment;
}

}  // namespace engine::ui
