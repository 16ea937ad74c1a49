/*
 * Builds the rating prompt once, hidden, and then follows the state in RatingStore. Update polls
 * the store each time it runs: when a prompt begins it copies the texts and lays out the card, and
 * when it ends it hides everything. Pointer and back-key input goes to RatingStore::Respond, and
 * the window disappears at the next Update rather than at once. Button indexes double as Choice
 * values, so buttons, labels and the enum must keep the same order: rate, postpone, reject.
 */
#include "sdk/rating/standin/RatingWindow.h"

#include "engine/core/SceneObject.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "sdk/common/StandInStage.h"
#include "sdk/common/StandInUi.h"

namespace sdk::rating::standin {

namespace {
using engine::ui::TextAlignment;

RatingWindow* Current() {
  StandInStage* stage = StandInStage::Find();
  return stage ? stage->GetComponent<RatingWindow>() : nullptr;
}
}  // namespace

void RatingWindow::Ensure() {
  // Without a running engine there is no stage to build on, so the call does nothing.
  if (!engine::Engine::HasCurrent()) return;
  StandInStage::Ensure().Window<RatingWindow>();
}

bool RatingWindow::ButtonRect(Choice choice, engine::Rect& out) {
  RatingWindow* window = Current();
  // _showing is the window's own copy, set by Update after the layout, so a rectangle is given
  // only once the buttons have been placed. On false, out is left untouched.
  if (!window || !window->_showing) return false;
  out = window->_buttons[static_cast<int>(choice)]->ScreenRect();
  return true;
}

void RatingWindow::Awake() {
  // The window must sit on the same scene object as the stage, since the result is dereferenced
  // unchecked.
  StandInStage& stage = *GetComponent<StandInStage>();
  _root = ui::FullRect("RatingPrompt", &stage.CanvasRoot());
  ui::Fill(_root, ui::Scrim);
  _safeArea = ui::SafeAreaRect("Content", &_root->GetTransform());
  _card = ui::Rect("Card", &_safeArea->GetTransform(), {0.5f, 0.5f}, {0, 0}, {620, 620});
  ui::Fill(_card, ui::DialogSurface, "Rounded:12");
  _title = ui::Label(ui::Rect("Title", &_card->GetTransform(), {0.5f, 1.0f}, {0, -36}, {560, 56}), "", 40, ui::DialogText,
                     TextAlignment::MiddleCenter);
  _message = ui::Label(ui::Rect("Message", &_card->GetTransform(), {0.5f, 1.0f}, {0, -110}, {540, 150}), "", 30,
                       ui::DialogSecondaryText, TextAlignment::UpperCenter);
  for (int i = 0; i < CHOICES; ++i) {
    _buttons[i] = ui::Rect("Answer", &_card->GetTransform(), {0.5f, 0.0f}, {0, 230.0f - 100.0f * static_cast<float>(i)}, {540, 84});
    ui::Fill(_buttons[i], i == 0 ? engine::Color{0.0f, 0.47f, 0.42f, 1.0f} : engine::Color{0.93f, 0.93f, 0.93f, 1.0f}, "Rounded:10");
    _pressLooks[i] = ui::FullRect("PressLook", &_buttons[i]->GetTransform());
    ui::Fill(_pressLooks[i], ui::PressedTint, "Rounded:10");
    _pressLooks[i]->GetSceneObject().SetActive(false);
    _labels[i] = ui::Label(ui::FullRect("Text", &_buttons[i]->GetTransform()), "", 32,
                           i == 0 ? engine::Color{1, 1, 1, 1} : ui::DialogButtonText, TextAlignment::MiddleCenter);
  }
  _root->GetSceneObject().SetActive(false);
  // Registered last, when the elements that the input handlers and Update use all exist.
  stage.Register(this);
}

// The prompt in dp, fitted to the screen as it is now: the answers stacked, each a finger's height.
void RatingWindow::Layout() {
  ui::FitSafeArea(*_safeArea);
  const float width = ui::DialogWidthDp(320);
  ui::PlaceDp(*_card, {0, 0}, {width, 300});
  ui::PlaceDp(*_title->GetSceneObject().GetComponent<engine::ui::RectTransform>(), {0, -20}, {width - 40, 30});
  ui::PlaceDp(*_message->GetSceneObject().GetComponent<engine::ui::RectTransform>(), {0, -58}, {width - 40, 64});
  for (int i = 0; i < CHOICES; ++i) {
    // Offsets count up from the card's bottom, so the index is reversed to put rate on top: 128,
    // 72 and 16 dp for buttons 0, 1 and 2. A 56 dp step with 48 dp buttons leaves 8 dp between
    // them.
    ui::PlaceDp(*_buttons[i], {0, 16 + 56 * static_cast<float>(CHOICES - 1 - i)}, {width - 40, 48});
    _labels[i]->SetFontSize(ui::DpToCanvas(16));
  }
  _title->SetFontSize(ui::DpToCanvas(20));
  _message->SetFontSize(ui::DpToCanvas(15));
}

void RatingWindow::OnDestroy() {
  // Takes this window off the stage's list before it goes away; the stage may no longer be found,
  // hence the check.
  if (StandInStage* stage = GetComponent<StandInStage>()) stage->Unregister(this);
}

void RatingWindow::Update() {
  const bool showing = RatingStore::Instance().PromptShowing();
  // True only on the change from hidden to shown, so texts and layout are set once per prompt.
  // Clearing _pressed keeps an earlier touch from counting towards the new one.
  if (showing && !_showing) {
    const PromptTexts texts = RatingStore::Instance().ShowingTexts();
    _title->SetText(texts.title);
    _message->SetText(texts.message);
    _labels[0]->SetText(texts.rateButton);
    _labels[1]->SetText(texts.postponeButton);
    _labels[2]->SetText(texts.rejectButton);
    _pressed = -1;
    Layout();
  }
  _showing = showing;
  if (!showing) _pressed = -1;
  _root->GetSceneObject().SetActive(showing);
  for (int i = 0; i < CHOICES; ++i) _pressLooks[i]->GetSceneObject().SetActive(i == _pressed);
}

void RatingWindow::OnBackKey() {
  // Forgets a press in progress, so lifting the finger afterwards does not answer as well.
  _pressed = -1;
  // _showing can lag behind the store until the next Update, so both are checked.
  if (_showing && RatingStore::Instance().PromptShowing()) RatingStore::Instance().Respond(Choice::Postpone);
}

void RatingWindow::OnPointer(engine::Vector2 position, bool pressed, bool released) {
  if (!_showing) return;
  auto over = [&](int i) { return ui::Contains(*_buttons[i], position); };
  // Press is handled before release, so a tap that arrives as both in one call still answers.
  if (pressed) {
    _pressed = -1;
    for (int i = 0; i < CHOICES; ++i)
      if (over(i)) _pressed = i;
  }
  if (released) {
    // The release must be over the button that was pressed: pressing 1 and letting go over 2
    // answers nothing, which lets the player slide off to cancel.
    if (_pressed >= 0 && over(_pressed)) RatingStore::Instance().Respond(static_cast<Choice>(_pressed));
    _pressed = -1;
  }
}

}  // namespace sdk::rating::standin
