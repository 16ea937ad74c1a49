// Android's alert dialog as the engine draws it: a dimmed screen, a white card with the title,
// the message and the buttons (negative, then positive, at the lower right). Modal while a dialog
// is up. A dialog that is not cancelable stays through the back key and a touch outside it.
#pragma once

#include <cstdint>

#include "engine/core/Component.h"
#include "engine/core/Math.h"
#include "sdk/android/standin/JavaVm.h"
#include "sdk/common/StandInWindow.h"

namespace engine::ui {
class RectTransform;
class Text;
}  // namespace engine::ui

namespace sdk::android::standin {

class AlertDialogWindow final : public engine::Component, public StandInWindow {
 public:
  // Makes the window in the running engine if it is not there yet (frame loop only).
  static void Ensure();
  // The button of the dialog on screen (pixels), for the bot and tests; false when none is up.
  static bool ButtonRect(int32_t which, engine::Rect& out);
  static bool Showing();

  bool IsModal() const override { return _showing; }
  void OnPointer(engine::Vector2 position, bool pressed, bool released) override;
  void OnPointerCancel() override { _pressed = 0; }
  void OnBackKey() override;

 protected:
  void Awake() override;
  void Update() override;
  void OnDestroy() override;

 private:
  void Layout();
  engine::ui::RectTransform* _root = nullptr;
  engine::ui::RectTransform* _safeArea = nullptr;  // where the card sits
  engine::ui::RectTransform* _card = nullptr;
  engine::ui::Text* _title = nullptr;
  engine::ui::Text* _message = nullptr;
  engine::ui::RectTransform* _positive = nullptr;
  engine::ui::RectTransform* _negative = nullptr;
  engine::ui::Text* _positiveText = nullptr;
  engine::ui::Text* _negativeText = nullptr;
  engine::ui::RectTransform* _positivePress = nullptr;
  engine::ui::RectTransform* _negativePress = nullptr;
  DialogContent _content;
  uint64_t _seenGeneration = 0;
  bool _showing = false;
  int32_t _pressed = 0;  // the button a press began on, 0 for none
};

}  // namespace sdk::android::standin
