/*
 * Routes the pause menu's buttons and the back key to one listener. Awake ties the buttons to
 * tags, OnButtonClick turns a tag into a listener call and then plays the sound, and showing or
 * hiding the panel switches the buttons on or off with it.
 */
#include "game/ui/PauseView.h"

#include "engine/ui/Button.h"
#include "engine/ui/UIElementManager.h"
#include "game/ui/DecideSound.h"
#include "game/ui/UIUtils.h"

namespace snowlark {

namespace {
constexpr const char* ELEMENT = "Pause";
constexpr const char* CATEGORY = "Scene-Game";
}  // namespace

void PauseView::Awake() {
  ViewBehaviour::Awake();
  const struct {
    engine::ui::Button* button;
    Tag tag;
  } wiring[] = {{_buttonBack, Tag::ButtonBack}, {_buttonRetry, Tag::ButtonRetry}, {_buttonTitle, Tag::ButtonTitle}, {_buttonOption, Tag::ButtonOption}};
  // The tag is copied into the callback because the wiring table is gone once Awake returns; a
  // button not set in the scene is skipped.
  for (const auto& w : wiring)
    if (w.button) w.button->OnClick().AddListener([this, tag = w.tag] { OnButtonClick(tag); });
}

void PauseView::OnButtonClick(Tag tag) {
  if (!_listener) return;
  switch (tag) {
    case Tag::ButtonBack: _listener->OnButtonClickBack(); break;
    case Tag::ButtonRetry: _listener->OnButtonClickRetry(); break;
    case Tag::ButtonTitle: _listener->OnButtonClickTitle(); break;
    case Tag::ButtonOption: _listener->OnButtonClickOption(); break;
    // An unknown tag returns before the decide sound.
    default: return;
  }
  PlayDecideSound();
}

void PauseView::AcceptControl(bool enable) {
  UIUtils::SetButtonEnable(_buttonBack, enable);
  UIUtils::SetButtonEnable(_buttonRetry, enable);
  UIUtils::SetButtonEnable(_buttonTitle, enable);
  UIUtils::SetButtonEnable(_buttonOption, enable);
}

bool PauseView::OnBackButtonPressed() {
  OnButtonClick(Tag::ButtonBack);
  return true;
}

void PauseView::OnShow() {
  engine::ui::UIElementManager::Show(ELEMENT, CATEGORY);
  AcceptControl(true);
}

void PauseView::OnHide() {
  engine::ui::UIElementManager::Hide(ELEMENT, CATEGORY);
  AcceptControl(false);
}

}  // namespace snowlark
