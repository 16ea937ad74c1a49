/*
 * Runs the controls shown over a watched replay and swaps them for an end panel when the run is
 * over. Clicks and the back key go through OnButtonClick to the listener; the speed mark changes
 * only when SetSpeed is called. ShowEnd sets _ended, which AcceptControl reads to decide which
 * buttons work. Nothing in the class clears _ended, so a view that has ended stays so.
 */
#include "game/ui/WatchView.h"

#include <cstdio>

#include "engine/core/SceneObject.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "engine/ui/UIElementManager.h"
#include "game/ui/DecideSound.h"
#include "game/ui/UIUtils.h"

namespace snowlark {

namespace {
constexpr const char* ELEMENT = "Watch";
constexpr const char* CATEGORY = "Scene-Game";
}  // namespace

void WatchView::Awake() {
  ViewBehaviour::Awake();
  const struct {
    engine::ui::Button* button;
    Tag tag;
  } wiring[] = {{_buttonSpeed[0], Tag::ButtonSpeed1}, {_buttonSpeed[1], Tag::ButtonSpeed2}, {_buttonSpeed[2], Tag::ButtonSpeed4},
                {_buttonSkip, Tag::ButtonSkip},      {_buttonLeave, Tag::ButtonLeave},     {_buttonRace, Tag::ButtonRace},
                {_buttonTitle, Tag::ButtonTitle}};
  for (const auto& w : wiring)
    if (w.button) w.button->OnClick().AddListener([this, tag = w.tag] { OnButtonClick(tag); });
  if (_endPanel) _endPanel->SetActive(false);
  // Lights the 1x button from the start, matching the initial _speed.
  SetSpeed(1);
}

void WatchView::OnButtonClick(Tag tag) {
  if (!_listener) return;
  switch (tag) {
    case Tag::ButtonSpeed1: _listener->OnButtonClickSpeed(1); break;
    case Tag::ButtonSpeed2: _listener->OnButtonClickSpeed(2); break;
    case Tag::ButtonSpeed4: _listener->OnButtonClickSpeed(4); break;
    case Tag::ButtonSkip: _listener->OnButtonClickSkip(); break;
    // The corner button and the end panel's way back both mean leaving.
    case Tag::ButtonLeave:
    case Tag::ButtonTitle: _listener->OnButtonClickLeave(); break;
    case Tag::ButtonRace: _listener->OnButtonClickRace(); break;
    default: return;
  }
  PlayDecideSound();
}

void WatchView::SetSpeed(int speed) {
  _speed = speed;
  // Speed 2 lights the middle button and unlights the others; a speed not in SPEEDS lights none.
  for (int i = 0; i < 3; ++i) {
    if (!_buttonSpeed[i]) continue;
    if (auto* face = _buttonSpeed[i]->GetComponent<engine::ui::Image>()) face->SetColor(SPEEDS[i] == speed ? _litColor : _unlitColor);
  }
}

void WatchView::ShowEnd(int32_t score) {
  // Must come before AcceptControl below, which picks the buttons by this flag.
  _ended = true;
  if (_bar) _bar->SetActive(false);
  if (_textEndScore) {
    char text[32];
    std::snprintf(text, sizeof text, "%.1fm", static_cast<double>(static_cast<float>(score) * 0.1f));
    _textEndScore->SetText(text);
  }
  if (_endPanel) _endPanel->SetActive(true);
  // A hidden view keeps its buttons off; OnShow will enable the right ones later.
  if (IsVisible()) AcceptControl(true);
}

void WatchView::AcceptControl(bool enable) {
  // Before the end the speeds, skip and leave work; after it leave, race and title do. With enable
  // false all are off.
  for (engine::ui::Button* speed : _buttonSpeed) UIUtils::SetButtonEnable(speed, enable && !_ended);
  UIUtils::SetButtonEnable(_buttonSkip, enable && !_ended);
  UIUtils::SetButtonEnable(_buttonLeave, enable);
  UIUtils::SetButtonEnable(_buttonRace, enable && _ended);
  UIUtils::SetButtonEnable(_buttonTitle, enable && _ended);
}

bool WatchView::OnBackButtonPressed() {
  OnButtonClick(Tag::ButtonLeave);
  // The key is taken even without a listener, so views shown earlier are not asked.
  return true;
}

void WatchView::OnShow() {
  engine::ui::UIElementManager::Show(ELEMENT, CATEGORY);
  AcceptControl(true);
}

void WatchView::OnHide() {
  engine::ui::UIElementManager::Hide(ELEMENT, CATEGORY);
  AcceptControl(false);
}

}  // namespace snowlark
