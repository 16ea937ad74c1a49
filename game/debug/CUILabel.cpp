/*
 * Both draw forms work out an anchored position and hand it to Place, which writes to the
 * components looked up in Awake.
 */
#include "game/debug/CUILabel.h"

#include "engine/core/SceneObject.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"

namespace snowlark {

void CUILabel::Awake() {
  _cachedText = GetComponent<engine::ui::Text>();
  _cachedTextTransform = GetComponent<engine::ui::RectTransform>();
}

void CUILabel::Show() { GetSceneObject().SetActive(true); }
void CUILabel::Hide() { GetSceneObject().SetActive(false); }

void CUILabel::Draw(float x, float y, engine::Color color, std::string_view text) {
  // Callers count y downwards while the anchored position grows upwards, hence the subtraction.
  Place({x, static_cast<float>(_fontLineOffset) - y}, color, text);
}

void CUILabel::DrawLine(int x, int y, engine::Color color, std::string_view text) {
  const int column = x * _fontSizeWidth;
  const int line = _fontLineOffset - y * _fontSizeHeight;
  Place({static_cast<float>(column), static_cast<float>(line)}, color, text);
}

void CUILabel::Place(engine::Vector2 position, engine::Color color, std::string_view text) {
  // Either component may be absent; its part is then skipped.
  if (_cachedTextTransform) _cachedTextTransform->SetAnchoredPosition(position);
  if (_cachedText) {
    _cachedText->SetColor(color);
    _cachedText->SetText(text);
  }
}

}  // namespace snowlark
