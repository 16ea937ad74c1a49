#include "game/debug/ScreenTargets.h"

#include "engine/core/Lifetime.h"
#include "engine/core/SceneObject.h"
#include "engine/ui/Button.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Slider.h"
#include "game/run/GameScene.h"
#include "game/ui/AboutView.h"
#include "game/ui/ControlView.h"
#include "game/ui/OptionView.h"
#include "game/ui/PauseView.h"
#include "game/ui/ResultView.h"
#include "game/ui/TitleScene.h"
#include "game/ui/TitleView.h"
#include "sdk/ads/standin/AdsNetwork.h"
#include "sdk/ads/standin/AdsWindow.h"
#include "sdk/android/standin/AlertDialogWindow.h"
#include "sdk/common/StandInStage.h"
#include "sdk/rating/standin/RatingWindow.h"

namespace snowlark {

namespace {

bool Shown(const engine::Component* part) { return part && part->GetSceneObject().ActiveInHierarchy(); }

// A part without a RectTransform gives a default rectangle rather than an error, leaving it to
// Add's size test to drop it.
engine::Rect ScreenRectOf(const engine::Component& part) {
  const auto* rect = part.GetSceneObject().GetComponent<engine::ui::RectTransform>();
  return rect ? rect->ScreenRect() : engine::Rect{};
}

}  // namespace

// Keeps the name's pointer, not a copy of the text, so pass string literals. Empty rectangles, and
// anything after the 32nd target, are dropped silently.
void ScreenTargets::Add(const char* name, const engine::Rect& pixels) {
  if (_count < CAPACITY && pixels.width > 0 && pixels.height > 0) _targets[_count++] = {name, pixels};
}

void ScreenTargets::Collect() {
  _count = 0;
  _window = "";
  engine::Rect r;
  if (sdk::StandInStage* stage = sdk::StandInStage::Find(); stage && stage->HasModalWindow()) {
    const sdk::StandInWindow* top = stage->TopmostModal();
    using sdk::ads::standin::AdsWindow;
    using sdk::android::standin::AlertDialogWindow;
    using sdk::rating::standin::RatingWindow;
    // The window's kind is found by comparing addresses: the topmost modal is matched against the
    // stage's own component of each type.
    if (top == stage->GetComponent<AdsWindow>()) {
      sdk::ads::standin::ScreenState screen;
      sdk::ads::standin::AdsNetwork::Instance().Snapshot(screen);
      // The order decides: an opened banner page wins over the rewarded flag, and "interstitial"
      // is what remains when neither is set.
      _window = screen.openedBanner ? "opened_advert" : screen.rewarded ? "rewarded_video" : "interstitial";
      if (AdsWindow::InterstitialCloseButton(r)) Add("advert_close", r);
      if (AdsWindow::AdvertiserLink(r)) Add("advertiser_link", r);
    } else if (top == stage->GetComponent<AlertDialogWindow>()) {
      _window = "quit_dialog";
      if (AlertDialogWindow::ButtonRect(sdk::android::standin::BUTTON_POSITIVE, r)) Add("dialog_yes", r);
      if (AlertDialogWindow::ButtonRect(sdk::android::standin::BUTTON_NEGATIVE, r)) Add("dialog_no", r);
    } else if (top == stage->GetComponent<RatingWindow>()) {
      _window = "rating_prompt";
      using sdk::rating::standin::Choice;
      if (RatingWindow::ButtonRect(Choice::Rate, r)) Add("rating_rate", r);
      if (RatingWindow::ButtonRect(Choice::Postpone, r)) Add("rating_later", r);
      if (RatingWindow::ButtonRect(Choice::Reject, r)) Add("rating_no", r);
    }
    // Reached for a modal that matched no branch too, so the game's buttons under it are still
    // left out.
    return;
  }
  if (sdk::ads::standin::AdsWindow::BannerRect(false, r)) Add("banner", r);
  if (sdk::ads::standin::AdsWindow::BannerRect(true, r)) Add("rectangle", r);

  // A button that is visible but disabled or not interactable is skipped, since a tap on it would
  // do nothing.
  auto button = [&](const char* name, const engine::ui::Button* b) {
    if (Shown(b) && b->Enabled() && b->Interactable()) Add(name, ScreenRectOf(*b));
  };
  // Sliders are tested for visibility alone; the rectangle covers the whole slider, not its
  // handle.
  auto slider = [&](const char* name, const engine::ui::Slider* s) {
    if (Shown(s)) Add(name, ScreenRectOf(*s));
  };
  // Shared by the title and the run, each of which has its own option view; a null or hidden view
  // adds nothing.
  auto option = [&](const OptionView* view) {
    if (!view || !view->IsVisible()) return;
    button("option_back", view->_buttonBack);
    slider("music", view->_sliderVolumeBgm);
    slider("sound", view->_sliderVolumeSe);
  };
  if (const TitleScene* title = engine::FindFirstObjectByType<TitleScene>()) {
    if (const TitleView* v = title->_titleView; v && v->IsVisible()) {
      button("start", v->_buttonStart);
      button("option", v->_buttonOption);
      button("ranking", v->_buttonRanking);
      button("about", v->_buttonAbout);
    }
    if (const AboutView* v = title->_aboutView; v && v->IsVisible()) {
      button("about_back", v->_buttonBack);
      button("maker_page", v->_buttonLink);
      button("privacy_policy", v->_buttonPolicy);
    }
    option(title->_optionView);
  }
  if (const GameScene* run = engine::FindFirstObjectByType<GameScene>()) {
    // The control view can still be visible beneath the pause menu or the options, so "move" and
    // "pause" are listed only when neither is open.
    const bool menu = (run->_pauseView && run->_pauseView->IsVisible()) || (run->_optionView && run->_optionView->IsVisible());
    if (const ControlView* v = run->_controlView; v && v->IsVisible() && !menu) {
      button("move", v->_moveButton);
      button("pause", v->_pauseButton);
    }
    if (const PauseView* v = run->_pauseView; v && v->IsVisible()) {
      button("resume", v->_buttonBack);
      button("retry", v->_buttonRetry);
      button("title", v->_buttonTitle);
      button("pause_option", v->_buttonOption);
    }
    option(run->_optionView);
    if (const ResultView* v = run->_resultView; v && v->IsVisible()) {
      button("result_retry", v->_buttonRetry);
      button("result_title", v->_buttonTitle);
    }
  }
}

}  // namespace snowlark
