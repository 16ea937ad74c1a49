/*
 * Wires the panel's three buttons to one handler, which passes each press on to the listener.
 * Showing the view brings up its element and enables the buttons, and hiding it undoes both. The
 * version line is filled in once, in Awake.
 */
#include "game/ui/AboutView.h"

#include "engine/app/Application.h"
#include "engine/ui/Button.h"
#include "engine/ui/Text.h"
#include "engine/ui/UIElementManager.h"
#include "game/ui/DecideSound.h"
#include "game/ui/UIUtils.h"

namespace snowlark {

namespace {
constexpr const char* ELEMENT = "About";
constexpr const char* CATEGORY = "Scene-Title";
}  // namespace

void AboutView::Awake() {
  ViewBehaviour::Awake();
  const struct {
    engine::ui::Button* button;
    Tag tag;
  } wiring[] = {{_buttonBack, Tag::ButtonBack}, {_buttonLink, Tag::ButtonLink}, {_buttonPolicy, Tag::ButtonPolicy}};
  // The tag is copied into the closure because the wiring table is gone by the time a click
  // arrives. Buttons left null in the scene data are skipped.
  for (const auto& w : wiring)
    if (w.button) w.button->OnClick().AddListener([this, tag = w.tag] { OnButtonClick(tag); });
  if (_textVersion) _textVersion->SetText("ver " + engine::Application::Version());
}

void AboutView::OnButtonClick(Tag tag) {
  // Until Init has set a listener a press does nothing, not even play the sound.
  if (!_listener) return;
  switch (tag) {
    case Tag::ButtonBack:
      _listener->OnButtonClickBack();
      PlayDecideSound();
      break;
    // The pages open in the browser; leaving the app needs no sound.
    case Tag::ButtonLink: _listener->OnButtonClickLink(); break;
    case Tag::ButtonPolicy: _listener->OnButtonClickPolicy(); break;
    default: break;
  }
}

void AboutView::AcceptControl(bool enable) {
  UIUtils::SetButtonEnable(_buttonBack, enable);
  UIUtils::SetButtonEnable(_buttonLink, enable);
  UIUtils::SetButtonEnable(_buttonPolicy, enable);
}

// Takes the back button's own route, so the listener call and the sound stay the same for both;
// the result is true even when no listener is set.
bool AboutView::OnBackButtonPressed() {
  OnButtonClick(Tag::ButtonBack);
  return true;
}

void AboutView::OnShow() {
  engine::ui::UIElementManager::Show(ELEMENT, CATEGORY);
  AcceptControl(true);
}

void AboutView::OnHide() {
  engine::ui::UIElementManager::Hide(ELEMENT, CATEGORY);
  AcceptControl(false);
}

}  // namespace snowlark
