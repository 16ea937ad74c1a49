// The result panel: score, best score, new-record mark, retry and title.
#pragma once

#include <cstdint>

#include "engine/core/Math.h"
#include "engine/tween/Tween.h"
#include "game/ui/ViewBehaviour.h"

namespace engine::ui {
class Button;
class RectTransform;
class Text;
}  // namespace engine::ui

namespace snowlark {

class ResultView : public ViewBehaviour {
 public:
  enum class Tag : int32_t { ButtonRetry = 0, ButtonTitle = 1 };

  class IListener {
   public:
    virtual ~IListener() = default;
    virtual void OnButtonClickRetry() = 0;
    virtual void OnButtonClickTitle() = 0;
  };

  void Init(IListener* listener) { _listener = listener; }
  // Scores in tenths of a metre.
  void SetScore(int32_t score);
  void SetHighScore(int32_t highScore);
  // Shows or hides the new-record line. Shown, it lands with a quick zoom; hidden, the panel's
  // top comes down over its place (by _recordGap), so no empty row is left.
  void SetNewRecord(bool enable);
  static constexpr float RECORD_ZOOM_SECONDS = 0.35f;
  static constexpr float RECORD_ZOOM_FROM = 1.8f;
  void OnButtonClick(Tag tag);
  void AcceptControl(bool enable);
  bool OnBackButtonPressed() override { return false; }

  // Scene data.
  engine::ui::Button* _buttonRetry = nullptr;
  engine::ui::Button* _buttonTitle = nullptr;
  engine::ui::Text* _textScore = nullptr;
  engine::ui::Text* _textHighScore = nullptr;
  engine::ui::Text* _textNewRecord = nullptr;
  engine::ui::RectTransform* _panel = nullptr;  // the panel the lines sit on
  float _recordGap = 0;                          // canvas units the new-record line takes

 protected:
  void Awake() override;
  void OnShow() override;
  void OnHide() override;
  void OnDestroy() override;

 private:
  void FitPanel(bool withRecord);

  IListener* _listener = nullptr;
  engine::Vector2 _panelPosition{}, _panelSize{};
  engine::tween::Sequence _recordZoom;
};

}  // namespace snowlark
