// The rating prompt as the package draws it: a dimmed screen and a card with the title, the
// message and the three answers stacked, rate first. Modal while it is up; the back key
// dismisses it for now.
#pragma once

#include <cstdint>

#include "engine/core/Component.h"
#include "engine/core/Math.h"
#include "sdk/common/StandInWindow.h"
#include "sdk/rating/standin/RatingStore.h"

namespace engine::ui {
class RectTransform;
class Text;
}  // namespace engine::ui

namespace sdk::rating::standin {

class RatingWindow final : public engine::Component, public StandInWindow {
 public:
  static void Ensure();
  // The answer's button on screen (pixels) while the prompt is up; for the bot and tests.
  static bool ButtonRect(Choice choice, engine::Rect& out);

  bool IsModal() const override { return _showing; }
  void OnPointer(engine::Vector2 position, bool pressed, bool released) override;
  void OnPointerCancel() override { _pressed = -1; }
  // The back key puts the prompt off, as "remind me later" does: it asks again another time.
  void OnBackKey() override;

 protected:
  void Awake() override;
  void Update() override;
  void OnDestroy() override;

 private:
  void Layout();
  static constexpr int CHOICES = 3;
  engine::ui::RectTransform* _root = nullptr;
  engine::ui::RectTransform* _safeArea = nullptr;  // where the card sits
  engine::ui::RectTransform* _card = nullptr;
  engine::ui::Text* _title = nullptr;
  engine::ui::Text* _message = nullptr;
  engine::ui::RectTransform* _buttons[CHOICES] = {};
  engine::ui::RectTransform* _pressLooks[CHOICES] = {};
  engine::ui::Text* _labels[CHOICES] = {};
  bool _showing = false;
  int _pressed = -1;
};

}  // namespace sdk::rating::standin
