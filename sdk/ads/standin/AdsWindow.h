// How the stand-in's adverts look on screen: a clearly marked placeholder banner at the bottom
// centre in its size in dp, and a full-screen interstitial with a close button. The
// interstitial is modal; its close button sends the closed event.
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
  // The interstitial's close button on screen (pixels), when one is up; for the bot and tests.
  static bool InterstitialCloseButton(engine::Rect& out);

  bool IsModal() const override { return _interstitial != nullptr; }
  void OnPointer(engine::Vector2 position, bool pressed, bool released) override;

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
  Banner MakeBanner(const char* name, AdSize size, const char* caption);
  static void Place(const Banner& banner);

  Banner _banner;
  Banner _rectangle;
  engine::ui::RectTransform* _fullScreen = nullptr;
  engine::ui::RectTransform* _closeButton = nullptr;
  engine::ui::RectTransform* _closePressLook = nullptr;
  ScreenState _screen;
  std::shared_ptr<AdState> _interstitial;  // the one drawn now
  bool _closePressed = false;
};

}  // namespace sdk::ads::standin
