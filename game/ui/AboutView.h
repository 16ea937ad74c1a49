// The about panel: the version line, the maker's page, the privacy policy, and back.
#pragma once

#include <cstdint>

#include "game/ui/ViewBehaviour.h"

namespace engine::ui {
class Button;
class Text;
}  // namespace engine::ui

namespace snowlark {

class AboutView : public ViewBehaviour {
 public:
  enum class Tag : int32_t { ButtonBack = 0, ButtonLink = 1, ButtonPolicy = 2 };

  class IListener {
   public:
    virtual ~IListener() = default;
    virtual void OnButtonClickBack() = 0;
    virtual void OnButtonClickLink() = 0;
    virtual void OnButtonClickPolicy() = 0;
  };

  void Init(IListener* listener) { _listener = listener; }
  void OnButtonClick(Tag tag);
  void AcceptControl(bool enable);
  bool OnBackButtonPressed() override;

  // Scene data.
  engine::ui::Button* _buttonBack = nullptr;
  engine::ui::Button* _buttonLink = nullptr;
  engine::ui::Button* _buttonPolicy = nullptr;
  engine::ui::Text* _textVersion = nullptr;

 protected:
  void Awake() override;
  void OnShow() override;
  void OnHide() override;

 private:
  IListener* _listener = nullptr;
};

}  // namespace snowlark
