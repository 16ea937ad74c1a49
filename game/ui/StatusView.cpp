#include "game/ui/StatusView.h"

#include <algorithm>
#include <cmath>
#include <cstdio>

#include "engine/core/Ref.h"
#include "engine/tween/Tween.h"
#include "engine/ui/Text.h"
#include "engine/ui/UIElementManager.h"

namespace snowlark {

namespace {
constexpr const char* ELEMENT = "Status";
constexpr const char* CATEGORY = "Scene-Game";
constexpr float FOLLOW_TIME = 0.25f;
}  // namespace

void StatusView::Start() { UpdateScore(0); }

void StatusView::SetScore(float newScore) {
  // Each call is a tween of its own; the newest one writes last in every step, so the text
  // follows the latest value. The tweens hold the view weakly: one that outlives the scene's
  // unload finds nothing to write to.
  engine::Ref<StatusView> self(this);
  engine::tween::Play(engine::tween::To(
                          [self] {
                            StatusView* view = self.Get();
                            return view ? view->_score : 0.0f;
                          },
                          [self](float value) {
                            if (StatusView* view = self.Get()) view->UpdateScore(value);
                          },
                          newScore, FOLLOW_TIME)
                          .SetEase(engine::tween::Ease::Linear));
}

void StatusView::UpdateScore(float num) {
  _score = num;
  if (!_scoreText) return;
  // Several score tweens write every frame; most writes show the same tenth. Skip those, but
  // only when the value is clearly away from a rounding boundary, so the text is always exactly
  // what formatting would give.
  const double scaled = static_cast<double>(num) * 10.0;
  const double nearest = std::nearbyint(scaled);
  const bool clear = std::isfinite(scaled) && std::fabs(scaled - nearest) < 0.49 && std::fabs(nearest) < 1e15;
  if (clear && _shownValid && nearest == _shownTenths) return;
  _shownTenths = nearest;
  _shownValid = clear;
  // Every frame of a run, several times: formatted on the stack and copied into the text's own
  // buffer. Away from a rounding boundary the text is the nearest tenth, written digit by digit
  // (what "%.1f" gives, at a fraction of its cost); printf handles the rest.
  char text[32];
  if (clear && !std::signbit(num)) {
    char* end = text + sizeof text;
    char* p = end;
    *--p = 'm';
    auto tenths = static_cast<unsigned long long>(nearest);
    *--p = static_cast<char>('0' + tenths % 10);
    *--p = '.';
    tenths /= 10;
    do {
      *--p = static_cast<char>('0' + tenths % 10);
      tenths /= 10;
    } while (tenths > 0);
    _scoreText->SetText(std::string_view(p, static_cast<std::size_t>(end - p)));
    return;
  }
  const int length = std::snprintf(text, sizeof text, "%.1fm", static_cast<double>(num));
  if (length > 0) _scoreText->SetText(std::string_view(text, std::min<std::size_t>(static_cast<std::size_t>(length), sizeof text - 1)));
}

void StatusView::OnShow() { engine::ui::UIElementManager::Show(ELEMENT, CATEGORY); }
void StatusView::OnHide() { engine::ui::UIElementManager::Hide(ELEMENT, CATEGORY); }

}  // namespace snowlark
