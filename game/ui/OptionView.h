// The volume options panel, opened from the title menu and from the pause menu.
#pragma once

#include <cstdint>

#include "game/ui/ViewBehaviour.h"

namespace engine::ui {
class Button;
class Slider;
}  // namespace engine::ui

namespace snowlark {

class OptionView : public ViewBehaviour {
 public:
  enum class Tag : int32_t { ButtonBack = 0, SliderVolumeBgm = 1, SliderVolumeSe = 2 };

  class IListener {
   public:
    virtual ~IListener() = default;
    virtual void OnButtonClickBack() = 0;
  };

  void Init(IListener* listener) { _listener = listener; }
  void OnButtonClick(Tag tag);
  void OnSliderValueChanged(Tag tag, float value);
  void AcceptControl(bool enable);
  bool OnBackButtonPressed() override;

  // Scene data.
  engine::ui::Button* _buttonBack = nullptr;
  engine::ui::Slider* _sliderVolumeBgm = nullptr;
  engine::ui::Slider* _sliderVolumeSe = nullptr;

 protected:
  void Awake() override;
  void OnShow() override;
  void OnHide() override;

 private:
  IListener* _listener = nullptr;
  float _defaultBgmVolume = 0;
  float _defaultSeVolume = 0;
};

}  // namespace snowlark
