#include "game/ui/ResultView.h"

#include <cstdio>

#include "engine/core/SceneObject.h"
#include "engine/ui/Button.h"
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
  if (length > 0 && static_cast<std::size_t>(length) < sizeof buffer) text->SetText(std::string_view(buffer, static_cast<std::size_t>(length)));
}
}  // namespace

void ResultView::Awake() {
  ViewBehaviour::Awake();
  if (_buttonRetry) _buttonRetry->OnClick().AddListener([this] { OnButtonClick(Tag::ButtonRetry); });
  if (_buttonTitle) _buttonTitle->OnClick().AddListener([this] { OnButtonClick(Tag::ButtonTitle); });
}

void ResultView::SetScore(int32_t score) { ShowTenths(_textScore, "%.1fm", score); }

void ResultView::SetHighScore(int32_t highScore) { ShowTenths(_textHighScore, "(Best %.1fm)", highScore); }

void ResultView::SetNewRecord(bool enable) {
  if (_textNewRecord) _textNewRecord->GetSceneObject().SetActive(enable);
}

void ResultView::OnButtonClick(Tag tag) {
  if (!_listener) return;
  switch (tag) {
    case Tag::ButtonRetry: _listener->OnButtonClickRetry(); break;
    case Tag::ButtonTitle: _listener->OnButtonClickTitle(); break;
    default: return;
  }
  PlayDecideSound();
}

void ResultView::AcceptControl(bool enable) {
  UIUtils::SetButtonEnable(_buttonRetry, enable);
  UIUtils::SetButtonEnable(_buttonTitle, enable);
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
