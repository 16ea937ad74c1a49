#include "game/ui/OptionView.h"

#include <string>

#include "engine/app/Errors.h"
#include "engine/core/Log.h"
#include "engine/ui/Button.h"
#include "engine/ui/Slider.h"
#include "engine/ui/UIElementManager.h"
#include "game/services/SaveData.h"
#include "game/services/SimpleSoundManager.h"
#include "game/ui/DecideSound.h"
#include "game/ui/UIUtils.h"

namespace snowlark {

namespace {
constexpr const char* ELEMENT = "Option";
constexpr const char* CATEGORY = "Share";

// A live volume (0..1) as the saved whole percent, truncated. The start-up reading of a saved
// percent (p * 0.01) lands a hair below p/100 for about one value in five (0.1 reads back as
// 0.099999994), so a bare truncation would save one percent less each time the other slider
// moves; the small allowance keeps every saved value where it was.
int ToSavedPercent(float volume) { return static_cast<int>(volume * 100.0f + 1e-4f); }
}  // namespace

void OptionView::Awake() {
  ViewBehaviour::Awake();
  if (_buttonBack) _buttonBack->OnClick().AddListener([this] { OnButtonClick(Tag::ButtonBack); });
  if (_sliderVolumeBgm)
    _sliderVolumeBgm->OnValueChanged().AddListener([this](float value) { OnSliderValueChanged(Tag::SliderVolumeBgm, value); });
  if (_sliderVolumeSe)
    _sliderVolumeSe->OnValueChanged().AddListener([this](float value) { OnSliderValueChanged(Tag::SliderVolumeSe, value); });
}

void OptionView::OnButtonClick(Tag tag) {
  if (tag != Tag::ButtonBack || !_listener) return;
  _listener->OnButtonClickBack();
  PlayDecideSound();
}

void OptionView::OnSliderValueChanged(Tag tag, float value) {
  SimpleSoundManager* sound = SimpleSoundManager::Instance();
  if (!sound) return;
  if (tag == Tag::SliderVolumeBgm) sound->Volume().SetBgmVolume(value);
  if (tag == Tag::SliderVolumeSe) sound->Volume().SetSeVolume(value);
}

void OptionView::AcceptControl(bool enable) { UIUtils::SetButtonEnable(_buttonBack, enable); }

bool OptionView::OnBackButtonPressed() {
  OnButtonClick(Tag::ButtonBack);
  return true;
}

void OptionView::OnShow() {
  engine::ui::UIElementManager::Show(ELEMENT, CATEGORY);
  AcceptControl(true);
  SimpleSoundManager* sound = SimpleSoundManager::Instance();
  if (!sound) return;
  // Setting a slider writes the same value back to the sound manager through its change event.
  _defaultBgmVolume = sound->Volume().BgmVolume();
  if (_sliderVolumeBgm) _sliderVolumeBgm->SetValue(_defaultBgmVolume);
  _defaultSeVolume = sound->Volume().SeVolume();
  if (_sliderVolumeSe) _sliderVolumeSe->SetValue(_defaultSeVolume);
}

void OptionView::OnHide() {
  engine::ui::UIElementManager::Hide(ELEMENT, CATEGORY);
  AcceptControl(false);
  SimpleSoundManager* sound = SimpleSoundManager::Instance();
  if (!sound) return;
  const float music = sound->Volume().BgmVolume();
  const float effects = sound->Volume().SeVolume();
  if (music == _defaultBgmVolume && effects == _defaultSeVolume) return;
  SaveData& save = SaveData::Instance();
  save.SetBgmVolume(ToSavedPercent(music));
  save.SetSeVolume(ToSavedPercent(effects));
  try {
    save.Save();
  } catch (const engine::EngineError& error) {
    // The new volumes stay in effect for this session; only keeping them for the next one failed.
    engine::LogError(std::string("cannot save the volume settings: ") + error.what());
  }
}

}  // namespace snowlark
