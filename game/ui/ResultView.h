// The result panel: score, best score, new-record mark, retry and title.
#pragma once

#include <cstdint>

#include "game/ui/ViewBehaviour.h"

namespace engine::ui {
class Button;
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
  void SetNewRecord(bool enable);
  void OnButtonClick(Tag tag);
  void AcceptControl(bool enable);
  bool OnBackButtonPressed() override { return false; }

  // Scene data.
  engine::ui::Button* _buttonRetry = nullptr;
  engine::ui::Button* _buttonTitle = nullptr;
  engine::ui::Text* _textScore = nullptr;
  engine::ui::Text* _textHighScore = nullptr;
  engine::ui::Text* _textNewRecord = nullptr;

 protected:
  void Awake() override;
  void OnShow() override;
  void OnHide() override;

 private:
  IListener* _listener = nullptr;
};

}  // namespace snowlark
