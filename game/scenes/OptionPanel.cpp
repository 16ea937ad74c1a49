/*
 * Builds the volume options panel and returns its view, with the back button and both sliders
 * already set on it. The parts nest as host, banner clearance, element and panel. The view goes on
 * the host, because MakeElement leaves the element inactive and the view must not be switched off
 * with it.
 */
#include "game/scenes/OptionPanel.h"

#include "engine/core/SceneObject.h"
#include "engine/ui/RectTransform.h"
#include "game/scenes/UiBuilder.h"
#include "game/ui/BannerClearance.h"
#include "game/ui/OptionView.h"

namespace snowlark::scenes {

OptionView* BuildOptionPanel(engine::Transform* canvas, sdk::ads::AdSize banner) {
  engine::ui::RectTransform* host = MakeSafeAreaRect("OptionView", canvas);
  BannerClearance* clearance = MakeBannerClearance(&host->GetTransform(), banner);
  engine::SceneObject* element = MakeElement("Option", "Share", &clearance->GetTransform(), PanelShow(), PanelHide());
  engine::Transform* panel = MakePanel("Panel", &element->GetTransform(), {CENTER, {0, 60}, {600, 720}}, "OPTION");
  clearance->AddContent(panel->GetSceneObject().GetComponent<engine::ui::RectTransform>());

  constexpr auto LEFT = engine::ui::TextAlignment::MiddleLeft;
  MakeLabel("MusicLabel", panel, {CENTER, {0, 150}, {460, 60}}, "MUSIC", 44, uipalette::Navy, LEFT);
  // Measured from the panel's centre, this 36-high track gets a handle 64.8 high, reaching 112.4,
  // just under the label's lower edge at 120.
  engine::ui::Slider* music = MakeSlider("MusicSlider", panel, {CENTER, {0, 80}, {460, 36}});
  MakeLabel("SoundLabel", panel, {CENTER, {0, -20}, {460, 60}}, "SOUND", 44, uipalette::Navy, LEFT);
  engine::ui::Slider* sound = MakeSlider("SoundSlider", panel, {CENTER, {0, -90}, {460, 36}});
  engine::ui::Button* back = MakeButton("BackButton", panel, {BOTTOM, {0, 100}, {420, 110}}, uipalette::Accent, "BACK", 52);

  auto* view = host->GetSceneObject().AddComponent<OptionView>();
  view->_buttonBack = back;
  view->_sliderVolumeBgm = music;
  view->_sliderVolumeSe = sound;
  return view;
}

}  // namespace snowlark::scenes
