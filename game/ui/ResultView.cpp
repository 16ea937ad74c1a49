/*
 * Shows a run's score, the best score, the record line and the replay buttons. Awake notes the
 * panel's place and size, and SetNewRecord fits the panel from those, so Awake must have run
 * before it. Clicks split between two listeners: retry and title go to one, while watch, race and
 * share go to the other and also need a replay. Replay availability can be set while the panel is
 * hidden, as OnShow sets the buttons from the kept flag.
 */
#include "game/ui/ResultView.h"

#include <cstdio>

#include "engine/core/SceneObject.h"
#include "engine/core/Transform.h"
#include "engine/ui/Button.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "engine/ui/UIElementManager.h"
#include "game/ui/DecideSound.h"
#include "game/ui/UIUtils.h"

namespace snowlark {

namespace {
constexpr const char* ELEMENT = "Result";
constexpr const char* CATEGORY = "Scene-Game";

// Tenths of a metre as metres with one decimal, inside `pattern` (one %.1f).
void ShowTenths(engine::ui::Text* text, const char* pattern, int32_t tenths) {
  if (!text) return;
  const float metres = static_cast<float>(tenths) * 0.1f;
  char buffer[48];
  const int length = std::snprintf(buffer, sizeof buffer, pattern, static_cast<double>(metres));
  // snprintf returns the full length it needed, so 48 or more means the text was cut; then, or on
  // an error, the label keeps its old text.
  if (length > 0 && static_cast<std::size_t>(length) < sizeof buffer) text->SetText(std::string_view(buffer, static_cast<std::size_t>(length)));
}
}  // namespace

void ResultView::Awake() {
  ViewBehaviour::Awake();
  if (_buttonRetry) _buttonRetry->OnClick().AddListener([this] { OnButtonClick(Tag::ButtonRetry); });
  if (_buttonTitle) _buttonTitle->OnClick().AddListener([this] { OnButtonClick(Tag::ButtonTitle); });
  if (_buttonWatch) _buttonWatch->OnClick().AddListener([this] { OnButtonClick(Tag::ButtonWatch); });
  if (_buttonRace) _buttonRace->OnClick().AddListener([this] { OnButtonClick(Tag::ButtonRace); });
  if (_buttonShare) _buttonShare->OnClick().AddListener([this] { OnButtonClick(Tag::ButtonShare); });
  // FitPanel works from these kept values, not from the current ones, so repeated calls do not
  // shrink the panel further.
  if (_panel) {
    _panelPosition = _panel->AnchoredPosition();
    _panelSize = _panel->SizeDelta();
  }
}

// The zoom's callbacks hold a plain pointer to the label's transform, so it is stopped when the
// view goes.
void ResultView::OnDestroy() { _recordZoom.Kill(); }

void ResultView::FitPanel(bool withRecord) {
  if (!_panel || _recordGap <= 0) return;
  // The panel loses the record's row at its top; its lines keep their places on screen, so the
  // ones anchored at its centre move up by half the gap as the centre moves down by as much.
  const float gap = withRecord ? 0.0f : _recordGap;
  // Taken from the current position, so it must come before the panel moves. With the panel at y 0
  // and a gap of 40, hiding the record moves it to -20 and the lines by 0 - (-20) = 20. A second
  // such call gives a shift of 0, and bringing the record back gives -20 - 0 = -20.
  const float shift = _panel->AnchoredPosition().y - (_panelPosition.y - gap * 0.5f);
  _panel->SetSizeDelta({_panelSize.x, _panelSize.y - gap});
  _panel->SetAnchoredPosition({_panelPosition.x, _panelPosition.y - gap * 0.5f});
  for (engine::Transform* child : _panel->GetSceneObject().GetTransform().Children()) {
    auto* rect = child->GetSceneObject().GetComponent<engine::ui::RectTransform>();
    // Lines anchored elsewhere, or stretched in height, are left to follow their own anchors.
    if (!rect || rect->AnchorMin().y != 0.5f || rect->AnchorMax().y != 0.5f) continue;
    const engine::Vector2 p = rect->AnchoredPosition();
    rect->SetAnchoredPosition({p.x, p.y + shift});
  }
}

void ResultView::SetScore(int32_t score) { ShowTenths(_textScore, "%.1fm", score); }

void ResultView::SetHighScore(int32_t highScore) { ShowTenths(_textHighScore, "(Best %.1fm)", highScore); }

void ResultView::SetNewRecord(bool enable) {
  // Runs before the label check, so the panel is fitted even when there is no record label.
  FitPanel(enable);
  if (!_textNewRecord) return;
  _textNewRecord->GetSceneObject().SetActive(enable);
  // An earlier zoom would otherwise go on writing over the scale set below.
  _recordZoom.Kill();
  engine::Transform* t = &_textNewRecord->GetSceneObject().GetTransform();
  if (!enable) {
    // A zoom stopped halfway leaves the label at an odd size, so its scale is put back.
    t->SetLocalScale({1, 1, 1});
    return;
  }
  // The record lands: from large to its size with a little overshoot, on unscaled time, to its
  // own fanfare.
  if (SimpleSoundManager* sound = SimpleSoundManager::Instance()) sound->PlaySe(static_cast<int>(SeId::Record), 1.0f);
  t->SetLocalScale({RECORD_ZOOM_FROM, RECORD_ZOOM_FROM, 1});
  _recordZoom = engine::tween::NewSequence();
  _recordZoom.Append(engine::tween::To([t] { return t->LocalScale(); }, [t](engine::Vector3 s) { t->SetLocalScale(s); },
                                       engine::Vector3{1, 1, 1}, RECORD_ZOOM_SECONDS)
                         .SetEase(engine::tween::Ease::OutBack));
  _recordZoom.SetUpdate(true);
}

void ResultView::OnButtonClick(Tag tag) {
  switch (tag) {
    case Tag::ButtonRetry:
    case Tag::ButtonTitle:
      if (!_listener) return;
      if (tag == Tag::ButtonRetry)
        _listener->OnButtonClickRetry();
      else
        _listener->OnButtonClickTitle();
      break;
    case Tag::ButtonWatch:
    case Tag::ButtonRace:
    case Tag::ButtonShare:
      // Without a replay the click ends here, with no call and no sound.
      if (!_replayListener || !_replayAvailable) return;
      if (tag == Tag::ButtonWatch)
        _replayListener->OnButtonClickWatch();
      else if (tag == Tag::ButtonRace)
        _replayListener->OnButtonClickRace();
      else
        _replayListener->OnButtonClickShare();
      break;
    default: return;
  }
  PlayDecideSound();
}

void ResultView::ShowShareOutcome(std::string_view text) {
  if (_textShare) _textShare->SetText(text);
}

void ResultView::SetReplayAvailable(bool available) {
  _replayAvailable = available;
  for (engine::ui::Button* button : {_buttonWatch, _buttonRace, _buttonShare})
    if (button) button->GetSceneObject().SetActive(available);
  // A hidden panel must not get live buttons; OnShow makes this call when it opens.
  if (IsVisible()) AcceptControl(true);
}

void ResultView::AcceptControl(bool enable) {
  UIUtils::SetButtonEnable(_buttonRetry, enable);
  UIUtils::SetButtonEnable(_buttonTitle, enable);
  for (engine::ui::Button* button : {_buttonWatch, _buttonRace, _buttonShare}) UIUtils::SetButtonEnable(button, enable && _replayAvailable);
}

void ResultView::OnShow() {
  engine::ui::UIElementManager::Show(ELEMENT, CATEGORY);
  AcceptControl(true);
}

void ResultView::OnHide() {
  engine::ui::UIElementManager::Hide(ELEMENT, CATEGORY);
  AcceptControl(false);
}


}  // namespace snowlark
