// One line of text on the debug overlay: a UI text moved, coloured and retexted per draw, either
// in canvas units or on the overlay's character grid.
#pragma once

#include <cstdint>
#include <string_view>

#include "engine/core/Component.h"
#include "engine/core/Math.h"

namespace engine::ui {
class Text;
class RectTransform;
}  // namespace engine::ui

namespace snowlark {

class CUILabel : public engine::Component {
 public:
  void Show();
  void Hide();
  // x right and y down from the element's anchor, in canvas units.
  void Draw(float x, float y, engine::Color color, std::string_view text);
  // Column x and line y of the character grid.
  void DrawLine(int x, int y, engine::Color color, std::string_view text);

  // The character cell and the line's vertical offset, in canvas units (set in the template).
  int32_t _fontSizeWidth = 11;
  int32_t _fontSizeHeight = 24;
  int32_t _fontLineOffset = 8;

 protected:
  void Awake() override;

 private:
  void Place(engine::Vector2 position, engine::Color color, std::string_view text);

  engine::ui::Text* _cachedText = nullptr;
  engine::ui::RectTransform* _cachedTextTransform = nullptr;
};

}  // namespace snowlark
