// The pause menu: back (resume), retry, title, option.
#pragma once

#include <cstdint>

#include "game/ui/ViewBehaviour.h"

namespace engine::ui {
class Button;
}

namespace snowlark {

class PauseView : public ViewBehaviour {
 public:
  // OnButtonClick ignores values outside these, without a sound.
  enum class Tag : int32_t { ButtonBack = 0, ButtonRetry = 1, ButtonTitle = 2, ButtonOption = 3 };

  // Gets one call per accepted click; the decide sound plays after the call returns.
  class IListener {
   public:
    virtual ~IListener() = default;
    virtual void OnButtonClickBack() = 0;
    virtual void OnButtonClickRetry() = 0;
    virtual void OnButtonClickTitle() = 0;
    virtual void OnButtonClickOption() = 0;
  };

  // Keeps a plain pointer and takes no ownership, so the listener must outlive its use here; until
  // one is set, clicks do nothing.
  void Init(IListener* listener) { _listener = listener; }
  void OnButtonClick(Tag tag);
  void AcceptControl(bool enable);
  bool OnBackButtonPressed() override;

  // Scene data.
  engine::ui::Button* _buttonBack = nullptr;
  engine::ui::Button* _buttonRetry = nullptr;
  engine::ui::Button* _buttonTitle = nullptr;
  engine::ui::Button* _buttonOption = nullptr;

 protected:
  void Awake() override;
  void OnShow() override;
  void OnHide() override;

 private:
  IListener* _listener = nullptr;
};

}  // namespace snowlark
