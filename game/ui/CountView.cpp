/*
 * Writes a whole number into the text of the Count element.
 */
#include "game/ui/CountView.h"

#include <cstdio>

#include "engine/ui/Text.h"
#include "engine/ui/UIElementManager.h"

namespace snowlark {

namespace {
constexpr const char* ELEMENT = "Count";
constexpr const char* CATEGORY = "Scene-Game";
}  // namespace

void CountView::SetCount(int count) {
  if (!_textCount) return;
  // Sixteen bytes are enough for a 32-bit int: the longest, -2147483648, takes 11 characters and
  // the terminator, so length stays within the buffer.
  char text[16];
  const int length = std::snprintf(text, sizeof text, "%d", count);
  _textCount->SetText(std::string_view(text, static_cast<std::size_t>(length)));
}

void CountView::OnShow() { engine::ui::UIElementManager::Show(ELEMENT, CATEGORY); }
void CountView::OnHide() { engine::ui::UIElementManager::Hide(ELEMENT, CATEGORY); }

}  // namespace snowlark
