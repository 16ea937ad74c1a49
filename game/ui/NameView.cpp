/*
 * Holds one offered name and passes it to the listener when the player accepts it. Offer stores
 * the name and shows it; ANOTHER asks the suggest function for the next one, and OK or the back
 * key reports the stored one. Init has to come first, since clicks without a listener are dropped.
 */
#include "game/ui/NameView.h"

#include "engine/ui/Button.h"
#include "engine/ui/Text.h"
#include "engine/ui/UIElementManager.h"
#include "game/ui/DecideSound.h"
#include "game/ui/UIUtils.h"

namespace snowlark {

namespace {
constexpr const char* ELEMENT = "Name";
constexpr const char* CATEGORY = "Scene-Title";
}  // namespace

void NameView::Init(IListener* listener, std::function<std::string()> suggest) {
  _listener = listener;
  _suggest = std::move(suggest);
}

void NameView::Offer(const std::string& name) {
  // Stored even when there is no label, so OK reports what was last offered.
  _name = name;
  if (_textName) _textName->SetText(name);
}

void NameView::Awake() {
  ViewBehaviour::Awake();
  if (_buttonAnother) _buttonAnother->OnClick().AddListener([this] { OnButtonClick(Tag::ButtonAnother); });
  if (_buttonOk) _buttonOk->OnClick().AddListener([this] { OnButtonClick(Tag::ButtonOk); });
}

void NameView::OnButtonClick(Tag tag) {
  if (!_listener) return;
  switch (tag) {
    case Tag::ButtonAnother:
      // Without a suggest function the name stays as it is, but the click still sounds.
      if (_suggest) Offer(_suggest());
      break;
    case Tag::ButtonOk: _listener->OnNameChosen(_name); break;
    default: return;
  }
  PlayDecideSound();
}

void NameView::AcceptControl(bool enable) {
  UIUtils::SetButtonEnable(_buttonAnother, enable);
  UIUtils::SetButtonEnable(_buttonOk, enable);
}

bool NameView::OnBackButtonPressed() {
  OnButtonClick(Tag::ButtonOk);
  return true;
}

void NameView::OnShow() {
  engine::ui::UIElementManager::Show(ELEMENT, CATEGORY);
  AcceptControl(true);
}

void NameView::OnHide() {
  engine::ui::UIElementManager::Hide(ELEMENT, CATEGORY);
  AcceptControl(false);
}

}  // namespace snowlark
