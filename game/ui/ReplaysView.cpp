/*
 * Offers the last and the best run for watching and the best one for racing. SetRuns records which
 * runs there are, writes their lines and switches off the buttons that have nothing to play.
 * AcceptControl combines those flags with the panel's own state, and clicks go by tag to the
 * listener.
 */
#include "game/ui/ReplaysView.h"

#include <cstdio>
#include <string>

#include "engine/core/SceneObject.h"
#include "engine/ui/Button.h"
#include "engine/ui/Text.h"
#include "engine/ui/UIElementManager.h"
#include "game/ui/DecideSound.h"
#include "game/ui/UIUtils.h"

namespace snowlark {

namespace {
constexpr const char* ELEMENT = "Replays";
constexpr const char* CATEGORY = "Scene-Title";

void ShowRun(engine::ui::Text* text, const char* what, std::optional<int32_t> tenths) {
  if (!text) return;
  char line[64];
  // Tests for a value, not for zero: a run of 0 tenths shows 0.0m, and 1234 shows 123.4m.
  if (tenths)
    std::snprintf(line, sizeof line, "%s %.1fm", what, static_cast<double>(static_cast<float>(*tenths) * 0.1f));
  else
    std::snprintf(line, sizeof line, "%s: none yet", what);
  text->SetText(line);
}
}  // namespace

void ReplaysView::Awake() {
  ViewBehaviour::Awake();
  const struct {
    engine::ui::Button* button;
    Tag tag;
  } wiring[] = {{_buttonBack, Tag::ButtonBack}, {_buttonWatchLast, Tag::ButtonWatchLast}, {_buttonWatchBest, Tag::ButtonWatchBest},
                {_buttonRaceBest, Tag::ButtonRaceBest}};
  for (const auto& w : wiring)
    if (w.button) w.button->OnClick().AddListener([this, tag = w.tag] { OnButtonClick(tag); });
}

void ReplaysView::SetRuns(std::optional<int32_t> last, std::optional<int32_t> best) {
  // The flags must be set before the buttons are updated, since both the SetActive loop and
  // AcceptControl read them.
  _hasLast = last.has_value();
  _hasBest = best.has_value();
  ShowRun(_textLast, "Last run", last);
  ShowRun(_textBest, "Best run", best);
  // What cannot be watched is not offered.
  for (engine::ui::Button* button : {_buttonWatchLast, _buttonWatchBest, _buttonRaceBest})
    if (button) button->GetSceneObject().SetActive(button == _buttonWatchLast ? _hasLast : _hasBest);
  // A hidden panel keeps its buttons off; OnShow applies the flags when it opens.
  if (IsVisible()) AcceptControl(true);
}

void ReplaysView::OnButtonClick(Tag tag) {
  if (!_listener) return;
  switch (tag) {
    case Tag::ButtonBack: _listener->OnButtonClickBack(); break;
    case Tag::ButtonWatchLast: _listener->OnButtonClickWatchLast(); break;
    case Tag::ButtonWatchBest: _listener->OnButtonClickWatchBest(); break;
    case Tag::ButtonRaceBest: _listener->OnButtonClickRaceBest(); break;
    default: return;
  }
  PlayDecideSound();
}

void ReplaysView::AcceptControl(bool enable) {
  UIUtils::SetButtonEnable(_buttonBack, enable);
  // The button also needs its run: with a best run but no last one, the two buttons for the best
  // work and this one stays off.
  UIUtils::SetButtonEnable(_buttonWatchLast, enable && _hasLast);
  UIUtils::SetButtonEnable(_buttonWatchBest, enable && _hasBest);
  UIUtils::SetButtonEnable(_buttonRaceBest, enable && _hasBest);
}

bool ReplaysView::OnBackButtonPressed() {
  OnButtonClick(Tag::ButtonBack);
  return true;
}

void ReplaysView::OnShow() {
  engine::ui::UIElementManager::Show(ELEMENT, CATEGORY);
  AcceptControl(true);
}

void ReplaysView::OnHide() {
  engine::ui::UIElementManager::Hide(ELEMENT, CATEGORY);
  AcceptControl(false);
}

}  // namespace snowlark
