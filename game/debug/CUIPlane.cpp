/*
 * Looks up its image and transform once in Awake, then each draw overwrites position, size and
 * colour, so nothing carries over from the slot's previous use.
 */
#include "game/debug/CUIPlane.h"

#include "engine/core/SceneObject.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"

namespace snowlark {

void CUIPlane::Awake() {
  _cachedImage = GetComponent<engine::ui::Image>();
  _cachedImageTransform = GetComponent<engine::ui::RectTransform>();
}

void CUIPlane::Show() { GetSceneObject().SetActive(true); }
void CUIPlane::Hide() { GetSceneObject().SetActive(false); }

void CUIPlane::Draw(float x, float y, float width, float height, engine::Color color) {
  if (_cachedImageTransform) {
    // Negated because callers count y downwards: y = 30 is placed at -30.
    _cachedImageTransform->SetAnchoredPosition({x, -y});
    _cachedImageTransform->SetSizeDelta({width, height});
  }
  if (_cachedImage) _cachedImage->SetColor(color);
}

}  // namespace snowlark
