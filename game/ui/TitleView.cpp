/*
 * Relays the title menu's button clicks and the back key to a listener and keeps the best-distance
 * text current. Awake ties the buttons to tags, and a click travels through OnButtonClick to the
 * listener. Show and Hide in ViewBehaviour call OnShow and OnHide, which switch the menu element
 * and its buttons together. While the view is visible, OnVisibleUpdate compares the saved score
 * with _shownBest and redraws when they differ.
 */
#include "game/ui/TitleView.h"

#include <cstdio>

#include "engine/core/SceneObject.h"
#include "engine/ui/Button.h"
#include "engine/ui/Text.h"
#include "game/platform/AndroidEscape.h"
#include "game/services/SaveData.h"
#include "engine/ui/UIElementManager.h"
#include "game/ui/DecideSound.h"
#include "game/ui/UIUtils.h"

namespace snowlark {

namespace {
constexpr const char* ELEMENT = "Main";
constexpr const char* CATEGORY = "Scene-Title";
}  // namespace

void TitleView::Awake() {
  ViewBehaviour::Awake();
  const struct {
    engine::ui::Button* button;
    Tag tag;
  } wiring[] = {{_buttonStart, Tag::ButtonStart}, {_buttonOption, Tag::ButtonOption}, {_buttonAbout, Tag::ButtonAbout}, {_buttonRanking, Tag::ButtonRanking},
                {_buttonReplays, Tag::ButtonReplays}};
  // Buttons missing from the scene are skipped. The tag is captured by value because the wiring
  // table is gone once Awake returns.
  for (const auto& w : wiring)
    if (w.button) w.button->OnClick().AddListener([this, tag = w.tag] { OnButtonClick(tag); });
}

void TitleView::OnButtonClick(Tag tag) {
  if (!_listener) return;
  switch (tag) {
    case Tag::ButtonStart: _listener->OnButtonClickStart(); break;
    case Tag::ButtonOption: _listener->OnButtonClickOption(); break;
    case Tag::ButtonRanking: _listener->OnButtonClickRanking(); break;
    case Tag::ButtonAbout: _listener->OnButtonClickAbout(); break;
    case Tag::ButtonReplays: _listener->OnButtonClickReplays(); break;
    // An unknown tag leaves here, so it makes no sound.
    default: return;
  }
  PlayDecideSound();
}

void TitleView::AcceptControl(bool enable) {
  UIUtils::SetButtonEnable(_buttonStart, enable);
  UIUtils::SetButtonEnable(_buttonOption, enable);
  UIUtils::SetButtonEnable(_buttonAbout, enable);
  UIUtils::SetButtonEnable(_buttonRanking, enable);
  UIUtils::SetButtonEnable(_buttonReplays, enable);
}

bool TitleView::OnBackButtonPressed() {
  // A page cannot quit: there the key is not the title's, and the browser's own back stays the
  // browser's.
  if (!_listener || !AndroidEscape::QuitExists()) return false;
  _listener->OnButtonClickExit();
  return true;
}

void TitleView::ShowBest() {
  if (!_textBest) return;
  const int tenths = SaveData::Instance().GetHighScore();
  // Recorded before the early return below, so a score of zero counts as shown too and
  // OnVisibleUpdate does not call again every frame.
  _shownBest = tenths;
  _textBest->GetSceneObject().SetActive(tenths > 0);
  if (tenths <= 0) return;
  char text[48];
  // The score is in tenths: 1234 reads "Best 123.4m".
  std::snprintf(text, sizeof text, "Best %.1fm", static_cast<double>(tenths) * 0.1);
  _textBest->SetText(text);
}

void TitleView::OnVisibleUpdate() {
  if (SaveData::Instance().GetHighScore() != _shownBest) ShowBest();
}

void TitleView::OnShow() {
  ShowBest();
  engine::ui::UIElementManager::Show(ELEMENT, CATEGORY);
  AcceptControl(true);
}

void TitleView::OnHide() {
  engine::ui::UIElementManager::Hide(ELEMENT, CATEGORY);
  AcceptControl(false);
}

}  // namespace snowlark
