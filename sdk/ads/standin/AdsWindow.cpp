#include "sdk/ads/standin/AdsWindow.h"

#include "engine/core/SceneObject.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "sdk/common/StandInStage.h"
#include "sdk/common/StandInUi.h"

namespace sdk::ads::standin {

namespace {
using engine::ui::TextAlignment;
constexpr engine::Color AD_GROUND{1.0f, 0.97f, 0.80f, 1.0f};
// A dull gold frame: plainly an advert's, and unlike any of the game's own buttons.
constexpr engine::Color AD_EDGE{0.55f, 0.45f, 0.20f, 1.0f};
constexpr engine::Color AD_INK{0.35f, 0.22f, 0.0f, 1.0f};
constexpr engine::Color FULL_GROUND{0.10f, 0.10f, 0.12f, 1.0f};
constexpr engine::Color FULL_CARD{0.98f, 0.93f, 0.70f, 1.0f};
constexpr float CLOSE_SIZE_DP = 48;
}  // namespace

void AdsWindow::Ensure() {
  if (!engine::Engine::HasCurrent()) return;
  StandInStage::Ensure().Window<AdsWindow>();
}

bool AdsWindow::InterstitialCloseButton(engine::Rect& out) {
  StandInStage* stage = StandInStage::Find();
  AdsWindow* window = stage ? stage->GetComponent<AdsWindow>() : nullptr;
  if (!window || !window->_interstitial) return false;
  out = window->_closeButton->ScreenRect();
  return true;
}

AdsWindow::Banner AdsWindow::MakeBanner(const char* name, AdSize size, const char* caption) {
  StandInStage& stage = *GetComponent<StandInStage>();
  engine::ui::RectTransform* edge = ui::Rect(name, &stage.CanvasRoot(), {0.5f, 0.0f}, {0, 0}, {0, 0});
  ui::Fill(edge, AD_EDGE);
  engine::ui::RectTransform* ground = ui::FullRect("Ground", &edge->GetTransform());
  ground->SetOffsetMin({2, 2});
  ground->SetOffsetMax({-2, -2});
  ui::Fill(ground, AD_GROUND);
  Banner banner;
  banner.frame = edge;
  banner.size = size;
  banner.mark = ui::Label(ui::FullRect("Mark", &ground->GetTransform()), "Test Ad", 10, AD_EDGE, TextAlignment::UpperLeft);
  banner.caption = ui::Label(ui::FullRect("Caption", &ground->GetTransform()), caption, 14, AD_INK, TextAlignment::MiddleCenter);
  edge->GetSceneObject().SetActive(false);
  Place(banner);
  return banner;
}

void AdsWindow::Place(const Banner& banner) {
  banner.frame->SetSizeDelta({ui::DpToCanvas(static_cast<float>(banner.size.width)), ui::DpToCanvas(static_cast<float>(banner.size.height))});
  banner.frame->SetAnchoredPosition({0, 0});
  banner.mark->SetFontSize(ui::DpToCanvas(10));
  banner.caption->SetFontSize(ui::DpToCanvas(banner.size.height >= 100 ? 24.0f : 14.0f));
}

void AdsWindow::Awake() {
  StandInStage& stage = *GetComponent<StandInStage>();
  _banner = MakeBanner("AdBanner", AdSize::Banner(), "Advertisement · 320 × 50");
  _rectangle = MakeBanner("AdRectangle", AdSize::MediumRectangle(), "Advertisement\n300 × 250");

  _fullScreen = ui::FullRect("AdInterstitial", &stage.CanvasRoot());
  ui::Fill(_fullScreen, FULL_GROUND);
  engine::ui::RectTransform* card = ui::Rect("Card", &_fullScreen->GetTransform(), {0.5f, 0.5f}, {0, 0}, {600, 760});
  ui::Fill(card, FULL_CARD, "Rounded:28");
  ui::Label(ui::Rect("Mark", &card->GetTransform(), {0.5f, 1.0f}, {0, -40}, {560, 50}), "Test Ad", 44, AD_EDGE,
            TextAlignment::MiddleCenter);
  ui::Label(ui::Rect("Title", &card->GetTransform(), {0.5f, 0.5f}, {0, 60}, {560, 200}), "Interstitial advertisement", 56, AD_INK,
            TextAlignment::MiddleCenter);
  ui::Label(ui::Rect("Hint", &card->GetTransform(), {0.5f, 0.0f}, {0, 80}, {560, 120}), "Close it to go back to the game", 30, AD_INK,
            TextAlignment::MiddleCenter);
  _closeButton = ui::Rect("Close", &_fullScreen->GetTransform(), {1.0f, 1.0f}, {-24, -24}, {CLOSE_SIZE_DP, CLOSE_SIZE_DP});
  ui::Fill(_closeButton, engine::Color{1, 1, 1, 0.9f}, "Circle");
  _closePressLook = ui::FullRect("PressLook", &_closeButton->GetTransform());
  ui::Fill(_closePressLook, ui::PressedTint, "Circle");
  _closePressLook->GetSceneObject().SetActive(false);
  ui::Label(ui::FullRect("Cross", &_closeButton->GetTransform()), "×", 40, FULL_GROUND, TextAlignment::MiddleCenter);
  _fullScreen->GetSceneObject().SetActive(false);
  stage.Register(this);
}

void AdsWindow::OnDestroy() {
  if (StandInStage* stage = GetComponent<StandInStage>()) stage->Unregister(this);
  _interstitial.reset();
  _screen.interstitial.reset();
}

void AdsWindow::Update() {
  AdsNetwork::Instance().Snapshot(_screen);
  // Sizes follow the screen: dp stay dp whatever the window's size.
  if (_screen.banner) Place(_banner);
  if (_screen.rectangle) Place(_rectangle);
  _banner.frame->GetSceneObject().SetActive(_screen.banner);
  _rectangle.frame->GetSceneObject().SetActive(_screen.rectangle);
  if (_screen.interstitial != _interstitial) _closePressed = false;
  _interstitial = _screen.interstitial;
  const float close = ui::DpToCanvas(CLOSE_SIZE_DP);
  _closeButton->SetSizeDelta({close, close});
  _closePressLook->GetSceneObject().SetActive(_closePressed);
  _fullScreen->GetSceneObject().SetActive(_interstitial != nullptr);
}

void AdsWindow::OnPointer(engine::Vector2 position, bool pressed, bool released) {
  if (pressed) _closePressed = ui::Contains(*_closeButton, position);
  if (released) {
    if (_closePressed && ui::Contains(*_closeButton, position)) AdsNetwork::Instance().CloseFullScreen(_interstitial);
    _closePressed = false;
  }
}

}  // namespace sdk::ads::standin
