// How the stand-in's adverts look on screen: a clearly marked placeholder banner at the bottom
// centre of the safe area in its size in dp, a full-screen interstitial with a close button, a
// full-screen rewarded video with its countdown and a close button, and the "advert opened"
// window a tapped banner brings up (a real banner opens its advertiser's page). The full-screen
// ones cover the whole screen with their content and close button (48 dp) inside the safe area.
// The full-screen ones are modal; a banner takes only the presses that begin on it. Their
// buttons send the adverts' events; the back key closes the full-screen one on top.
#pragma once

#include <memory>

#include "engine/core/Component.h"
#include "engine/core/Math.h"
#include "sdk/ads/standin/AdsNetwork.h"
#include "sdk/common/StandInWindow.h"

namespace engine::ui {
class RectTransform;
class Text;
}

namespace sdk::ads::standin {

class AdsWindow final : public engine::Component, public StandInWindow {
 public:
  // Makes the window in the running engine if it is not there yet (frame loop only).
  static void Ensure();
  // The close button of the full-screen advert up now (an interstitial, a rewarded video or an
  // opened banner's advert), in pixels, when one is up; for the bot and tests.
  static bool InterstitialCloseButton(engine::Rect& out);
  // The opened banner advert's link to the advertiser (pixels), when one is up; for tests.
  static bool AdvertiserLink(engine::Rect& out);
  // The banner or rectangle on screen now (pixels), when one is; for tests.
  static bool BannerRect(bool rectangle, engine::Rect& out);

  bool IsModal() const override { return _interstitial || _rewarded || _openedBanner; }
  bool Claims(engine::Vector2 position) const override;
  void OnPointer(engine::Vector2 position, bool pressed, bool released) override;
  void OnPointerCancel() override { _press = Press::None; }
  // As on a phone, the back key does what the close button of the full-screen advert on top does.
  void OnBackKey() override;

 protected:
  void Awake() override;
  void Update() override;
  void OnDestroy() override;

 private:
  // A placeholder banner: its frame and its two labels, sized in dp.
  struct Banner {
    engine::ui::RectTransform* frame = nullptr;
    engine::ui::Text* mark = nullptr;
    engine::ui::Text* caption = nullptr;
    AdSize size;
  };
  // A round button in a full-screen window's corner, with its pressed look.
  struct CloseButton {
    engine::ui::RectTransform* rect = nullptr;
    engine::ui::RectTransform* pressLook = nullptr;
    engine::ui::Text* cross = nullptr;
  };
  // A full-screen window: its ground over the whole screen, its content in the safe area.
  struct FullScreen {
    engine::ui::RectTransform* window = nullptr;
    engine::ui::RectTransform* content = nullptr;
    engine::ui::RectTransform* card = nullptr;
  };
  enum class Press { None, Close, Link, Banner, Rectangle };

  Banner MakeBanner(const char* name, AdSize size, const char* caption);
  static void Place(const Banner& banner);
  static void Place(const CloseButton& close);
  CloseButton MakeCloseButton(engine::ui::RectTransform* content);
  FullScreen MakeFullScreen(const char* name, const char* title, const char* hint);
  void BuildOpenedAdvert();
  void BuildRewardedVideo();
  void ShowCountdown();
  // The close button of the window on top, or null.
  const CloseButton* TopClose() const;
  // What the close button of the window on top does.
  void CloseTop();
  Press PressAt(engine::Vector2 position) const;

  engine::ui::RectTransform* _bannerArea = nullptr;  // the safe area, where the banners sit
  Banner _banner;
  Banner _rectangle;
  FullScreen _fullScreen;
  CloseButton _interstitialClose;
  FullScreen _opened;
  CloseButton _openedClose;
  engine::ui::RectTransform* _advertiserLink = nullptr;
  FullScreen _video;
  CloseButton _videoClose;
  engine::ui::Text* _countdown = nullptr;
  int _countdownShown = -2;  // the whole seconds the countdown shows; -1: the reward is earned
  ScreenState _screen;
  std::shared_ptr<AdState> _interstitial;  // the ones drawn now
  std::shared_ptr<AdState> _rewarded;
  std::shared_ptr<AdState> _openedBanner;
  Press _press = Press::None;
};

}  // namespace sdk::ads::standin
