/*
 * Draws the topmost Android alert dialog held by JavaVm and reports presses on it back. Update
 * asks for the dialog's content and rebuilds texts, layout and visibility only when the dialogs
 * have changed. The pointer and back-key handlers use the copied content's id to press a button or
 * cancel. They do not hide the window: that follows when Update sees the dialogs change.
 */
#include "sdk/android/standin/AlertDialogWindow.h"

#include "engine/core/SceneObject.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "sdk/common/StandInStage.h"
#include "sdk/common/StandInUi.h"

namespace sdk::android::standin {

namespace {
using engine::ui::TextAlignment;

AlertDialogWindow* Current() {
  StandInStage* stage = StandInStage::Find();
  return stage ? stage->GetComponent<AlertDialogWindow>() : nullptr;
}
}  // namespace

void AlertDialogWindow::Ensure() {
  // Without a running engine there is no stage to make, so the call does nothing.
  if (!engine::Engine::HasCurrent()) return;
  StandInStage::Ensure().Window<AlertDialogWindow>();
}

bool AlertDialogWindow::Showing() {
  AlertDialogWindow* window = Current();
  return window && window->_showing;
}

bool AlertDialogWindow::ButtonRect(int32_t which, engine::Rect& out) {
  AlertDialogWindow* window = Current();
  if (!window || !window->_showing) return false;
  // Any value other than BUTTON_POSITIVE is taken as the negative button.
  engine::ui::RectTransform* button = which == BUTTON_POSITIVE ? window->_positive : window->_negative;
  // A dialog without a text for this button has it switched off, so there is no rectangle to give.
  if (!button->GetSceneObject().ActiveSelf()) return false;
  out = button->ScreenRect();
  return true;
}

void AlertDialogWindow::Awake() {
  StandInStage& stage = *GetComponent<StandInStage>();
  _root = ui::FullRect("AlertDialog", &stage.CanvasRoot());
  ui::Fill(_root, ui::Scrim);
  _safeArea = ui::SafeAreaRect("Content", &_root->GetTransform());
  // The sizes and positions given here are only starting values; Layout replaces them in dp before
  // a dialog is shown.
  _card = ui::Rect("Card", &_safeArea->GetTransform(), {0.5f, 0.5f}, {0, 0}, {620, 360});
  ui::Fill(_card, ui::DialogSurface, "Rounded:12");
  _title = ui::Label(ui::Rect("Title", &_card->GetTransform(), {0.0f, 1.0f}, {44, -40}, {540, 56}), "", 40, ui::DialogText,
                     TextAlignment::MiddleLeft);
  _message = ui::Label(ui::Rect("Message", &_card->GetTransform(), {0.0f, 1.0f}, {44, -116}, {540, 110}), "", 32,
                       ui::DialogSecondaryText, TextAlignment::UpperLeft);
  _positive = ui::Rect("Positive", &_card->GetTransform(), {1.0f, 0.0f}, {-24, 20}, {150, 80});
  _negative = ui::Rect("Negative", &_card->GetTransform(), {1.0f, 0.0f}, {-190, 20}, {180, 80});
  // The pressed looks are made before the button texts so that the tint lies under the words.
  _positivePress = ui::FullRect("PressLook", &_positive->GetTransform());
  ui::Fill(_positivePress, ui::PressedTint, "Rounded:8");
  _negativePress = ui::FullRect("PressLook", &_negative->GetTransform());
  ui::Fill(_negativePress, ui::PressedTint, "Rounded:8");
  _positiveText = ui::Label(ui::FullRect("Text", &_positive->GetTransform()), "", 32, ui::DialogButtonText, TextAlignment::MiddleCenter);
  _negativeText = ui::Label(ui::FullRect("Text", &_negative->GetTransform()), "", 32, ui::DialogButtonText, TextAlignment::MiddleCenter);
  _positivePress->GetSceneObject().SetActive(false);
  _negativePress->GetSceneObject().SetActive(false);
  _root->GetSceneObject().SetActive(false);
  stage.Register(this);
}

// Android's alert dialog in dp, fitted to the screen as it is now; the texts wrap inside.
void AlertDialogWindow::Layout() {
  ui::FitSafeArea(*_safeArea);
  // The texts keep 24 dp free on both sides, hence the 48 taken off: a card 312 dp wide leaves
  // them 264.
  const float width = ui::DialogWidthDp(312);
  ui::PlaceDp(*_card, {0, 0}, {width, 176});
  ui::PlaceDp(*_title->GetSceneObject().GetComponent<engine::ui::RectTransform>(), {24, -22}, {width - 48, 30});
  ui::PlaceDp(*_message->GetSceneObject().GetComponent<engine::ui::RectTransform>(), {24, -62}, {width - 48, 56});
  // Text buttons at the lower right, each a finger's height.
  ui::PlaceDp(*_positive, {-8, 8}, {88, 48});
  // The offset of 104 is the 8 dp margin, the positive button's 88 dp and a gap of 8, so the two
  // buttons do not touch.
  ui::PlaceDp(*_negative, {-104, 8}, {104, 48});
  _title->SetFontSize(ui::DpToCanvas(20));
  _message->SetFontSize(ui::DpToCanvas(16));
  _positiveText->SetFontSize(ui::DpToCanvas(15));
  _negativeText->SetFontSize(ui::DpToCanvas(15));
}

void AlertDialogWindow::OnDestroy() {
  if (StandInStage* stage = GetComponent<StandInStage>()) stage->Unregister(this);
}

void AlertDialogWindow::Update() {
  bool any = false;
  // Texts are copied only when the dialogs on screen change.
  if (JavaVm::Instance().Dialogs().TopIfChanged(_seenGeneration, _content, any)) {
    _showing = any;
    // A press begun on the previous dialog must not press a button of the one that replaces it.
    _pressed = 0;
    if (any) {
      Layout();
      _title->SetText(_content.title);
      _message->SetText(_content.message);
      _positiveText->SetText(_content.positiveText);
      _negativeText->SetText(_content.negativeText);
      // An empty text means the dialog has no such button; switching it off also keeps it from
      // being hit in OnPointer.
      _positive->GetSceneObject().SetActive(!_content.positiveText.empty());
      _negative->GetSceneObject().SetActive(!_content.negativeText.empty());
    }
    _root->GetSceneObject().SetActive(any);
  }
  // Done in every frame, because a press can begin or end while the dialogs stay the same.
  _positivePress->GetSceneObject().SetActive(_pressed == BUTTON_POSITIVE);
  _negativePress->GetSceneObject().SetActive(_pressed == BUTTON_NEGATIVE);
}

void AlertDialogWindow::OnPointer(engine::Vector2 position, bool pressed, bool released) {
  if (!_showing) return;
  // The active test matters because a hidden button still has a rectangle that could contain the
  // point.
  auto over = [&](engine::ui::RectTransform* button) { return button->GetSceneObject().ActiveSelf() && ui::Contains(*button, position); };
  if (pressed) {
    _pressed = over(_positive) ? BUTTON_POSITIVE : over(_negative) ? BUTTON_NEGATIVE : 0;
    // A press outside the card cancels at once, without waiting for the release. _pressed is 0 in
    // that case, so a release in the same call presses no button.
    if (!_pressed && !ui::Contains(*_card, position) && _content.cancelable) JavaVm::Instance().Dialogs().Cancel(_content.id);
  }
  if (released) {
    // The finger must lift over the button it went down on; sliding off before letting go drops
    // the press.
    if (_pressed && over(_pressed == BUTTON_POSITIVE ? _positive : _negative)) JavaVm::Instance().Dialogs().PressButton(_content.id, _pressed);
    _pressed = 0;
  }
}

void AlertDialogWindow::OnBackKey() {
  // A dialog that is not cancelable ignores the back key and can only be answered by its buttons
  // here.
  if (_showing && _content.cancelable) JavaVm::Instance().Dialogs().Cancel(_content.id);
}

}  // namespace sdk::android::standin
