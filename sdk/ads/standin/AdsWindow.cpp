#include "sdk/ads/standin/AdsWindow.h"

#include <cmath>
#include <cstdio>

#include "engine/app/Application.h"
#include "engine/core/SceneObject.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "sdk/common/StandInClock.h"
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
constexpr engine::Color LINK_GROUND{0.55f, 0.45f, 0.20f, 1.0f};
// A finger's size, over the 44 points a phone's guidelines ask for; its gap to the corner.
constexpr float CLOSE_SIZE_DP = 48;
constexpr float CLOSE_MARGIN_DP = 12;

// In pixels, with half a pixel to spare: a banner exactly as wide as the screen still fits.
bool Fits(AdSize size) {
  // The safe area comes in canvas units, so the scale factor turns it into pixels to compare with
  // dp times pixels per dp. At 3 pixels per dp a 320 dp banner needs 960 pixels: an area 959.6
  // wide passes (limit 960.1), one 959 wide does not (limit 959.5).
  const engine::Vector2 area = ui::SafeAreaSize() * engine::ui::Canvas::ScaleFactor();
  const float perDp = engine::Screen::PixelsPerDp();
  return static_cast<float>(size.width) * perDp <= area.x + 0.5f && static_cast<float>(size.height) * perDp <= area.y + 0.5f;
}

// Null when there is no stage or the stage has no adverts window yet; the static queries below
// then answer false and leave their out parameter as it was.
AdsWindow* FindWindow() {
  StandInStage* stage = StandInStage::Find();
  return stage ? stage->GetComponent<AdsWindow>() : nullptr;
}
}  // namespace

void AdsWindow::Ensure() {
  // Without a running engine nothing is made and the call simply returns, so an advert can be
  // created before there is a scene to draw it in.
  if (!engine::Engine::HasCurrent()) return;
  StandInStage::Ensure().Window<AdsWindow>();
}

bool AdsWindow::InterstitialCloseButton(engine::Rect& out) {
  AdsWindow* window = FindWindow();
  const CloseButton* close = window ? window->TopClose() : nullptr;
  if (!close) return false;
  out = close->rect->ScreenRect();
  return true;
}

bool AdsWindow::AdvertiserLink(engine::Rect& out) {
  AdsWindow* window = FindWindow();
  // Both tests are needed: the link is null until the opened advert is first built, and afterwards
  // it stays in place while its window is hidden.
  if (!window || !window->_openedBanner || !window->_advertiserLink) return false;
  out = window->_advertiserLink->ScreenRect();
  return true;
}

bool AdsWindow::BannerRect(bool rectangle, engine::Rect& out) {
  AdsWindow* window = FindWindow();
  if (!window) return false;
  const Banner& banner = rectangle ? window->_rectangle : window->_banner;
  // Update has already cleared these flags for a banner that does not fit, so one the network
  // wants shown but the screen cannot hold is reported as absent.
  if (!(rectangle ? window->_screen.rectangle : window->_screen.banner)) return false;
  out = banner.frame->ScreenRect();
  return true;
}

// Builds the frame at zero size, anchored to the bottom centre of the banner area, and leaves the
// real measures to Place. It stays inactive until Update finds the advert in a snapshot.
AdsWindow::Banner AdsWindow::MakeBanner(const char* name, AdSize size, const char* caption) {
  engine::ui::RectTransform* edge = ui::Rect(name, &_bannerArea->GetTransform(), {0.5f, 0.0f}, {0, 0}, {0, 0});
  ui::Fill(edge, AD_EDGE);
  engine::ui::RectTransform* ground = ui::FullRect("Ground", &edge->GetTransform());
  // Insetting the ground by 2 units on each side lets the edge colour behind it show as a border.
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

// Runs again in each Update while the banner is up, because the dp to canvas conversion changes
// with the window's size.
void AdsWindow::Place(const Banner& banner) {
  banner.frame->SetSizeDelta({ui::DpToCanvas(static_cast<float>(banner.size.width)), ui::DpToCanvas(static_cast<float>(banner.size.height))});
  banner.frame->SetAnchoredPosition({0, 0});
  banner.mark->SetFontSize(ui::DpToCanvas(10));
  // The mark sits just inside the frame's corner, clear of its edge.
  auto* mark = banner.mark->GetSceneObject().GetComponent<engine::ui::RectTransform>();
  mark->SetOffsetMin({ui::DpToCanvas(4), 0});
  mark->SetOffsetMax({0, -ui::DpToCanvas(2)});
  // The height picks the caption size: the 250 dp rectangle gets 24 dp text, the 50 dp banner 14
  // dp.
  banner.caption->SetFontSize(ui::DpToCanvas(banner.size.height >= 100 ? 24.0f : 14.0f));
}

AdsWindow::CloseButton AdsWindow::MakeCloseButton(engine::ui::RectTransform* content) {
  CloseButton close;
  close.rect = ui::Rect("Close", &content->GetTransform(), {1.0f, 1.0f}, {0, 0}, {0, 0});
  ui::Fill(close.rect, engine::Color{1, 1, 1, 0.9f}, "Circle");
  close.pressLook = ui::FullRect("PressLook", &close.rect->GetTransform());
  ui::Fill(close.pressLook, ui::PressedTint, "Circle");
  close.pressLook->GetSceneObject().SetActive(false);
  close.cross = ui::Label(ui::FullRect("Cross", &close.rect->GetTransform()), "×", 40, FULL_GROUND, TextAlignment::MiddleCenter);
  Place(close);
  return close;
}

void AdsWindow::Place(const CloseButton& close) {
  const float size = ui::DpToCanvas(CLOSE_SIZE_DP), margin = ui::DpToCanvas(CLOSE_MARGIN_DP);
  close.rect->SetSizeDelta({size, size});
  // The button is anchored to the top right corner of the content, so negative offsets move it
  // inwards, to the left and down.
  close.rect->SetAnchoredPosition({-margin, -margin});
  close.cross->SetFontSize(size * 0.8f);
}

// Makes the window hidden, with a ground over the whole canvas and a centred card inside the safe
// area. The card is sized in canvas units, unlike the banners and close buttons, so Update never
// has to resize it.
AdsWindow::FullScreen AdsWindow::MakeFullScreen(const char* name, const char* title, const char* hint) {
  StandInStage& stage = *GetComponent<StandInStage>();
  FullScreen full;
  engine::ui::RectTransform* window = ui::FullRect(name, &stage.CanvasRoot());
  ui::Fill(window, FULL_GROUND);
  full.window = window;
  full.content = ui::SafeAreaRect("Content", &window->GetTransform());
  engine::ui::RectTransform* card = ui::Rect("Card", &full.content->GetTransform(), {0.5f, 0.5f}, {0, 0}, {600, 760});
  full.card = card;
  ui::Fill(card, FULL_CARD, "Rounded:28");
  ui::Label(ui::Rect("Mark", &card->GetTransform(), {0.5f, 1.0f}, {0, -40}, {560, 50}), "Test Ad", 44, AD_EDGE,
            TextAlignment::MiddleCenter);
  ui::Label(ui::Rect("Title", &card->GetTransform(), {0.5f, 0.5f}, {0, 120}, {560, 200}), title, 56, AD_INK, TextAlignment::MiddleCenter);
  ui::Label(ui::Rect("Hint", &card->GetTransform(), {0.5f, 0.0f}, {0, 80}, {560, 120}), hint, 30, AD_INK, TextAlignment::MiddleCenter);
  window->GetSceneObject().SetActive(false);
  return full;
}

void AdsWindow::BuildOpenedAdvert() {
  // What a tapped banner opens: the advertiser's page, here a marked stand-in for it.
  _opened = MakeFullScreen("AdOpened", "Stand-in: advert opened", "A real banner would show the advertiser's page here");
  // The link hangs on the card while the close button hangs on the content, so the button stays in
  // the screen's corner whatever the card's size.
  _advertiserLink = ui::Rect("AdvertiserLink", &_opened.card->GetTransform(), {0.5f, 0.5f}, {0, -110}, {420, 96});
  ui::Fill(_advertiserLink, LINK_GROUND, "Rounded:20");
  ui::Label(ui::FullRect("Label", &_advertiserLink->GetTransform()), "Visit advertiser", 36, FULL_CARD, TextAlignment::MiddleCenter);
  _openedClose = MakeCloseButton(_opened.content);
}

void AdsWindow::BuildRewardedVideo() {
  _video = MakeFullScreen("AdRewardedVideo", "Rewarded video", "Watch to the end for the reward");
  // The label starts empty; ShowCountdown writes the first text in the same Update that builds the
  // video.
  _countdown = ui::Label(ui::Rect("Countdown", &_video.card->GetTransform(), {0.5f, 0.5f}, {0, -90}, {560, 110}), "", 64, AD_EDGE,
                         TextAlignment::MiddleCenter);
  _videoClose = MakeCloseButton(_video.content);
}

void AdsWindow::Awake() {
  // The window must sit on the same object as the stage, since the component is used here without
  // a null test.
  StandInStage& stage = *GetComponent<StandInStage>();
  _bannerArea = ui::SafeAreaRect("AdBannerArea", &stage.BannerLayer());
  _banner = MakeBanner("AdBanner", AdSize::Banner(), "Advertisement · 320 × 50");
  _rectangle = MakeBanner("AdRectangle", AdSize::MediumRectangle(), "Advertisement\n300 × 250");
  _fullScreen = MakeFullScreen("AdInterstitial", "Interstitial advertisement", "Close it to go back to the game");
  _interstitialClose = MakeCloseButton(_fullScreen.content);
  // The rewarded video and the opened advert are made when first needed (most sessions never
  // see them; every object on the stage is one more for the engine's lookups each frame).
  stage.Register(this);
}

void AdsWindow::OnDestroy() {
  // Unregistering keeps the stage from holding a pointer to a destroyed window; the stage itself
  // may already be gone, hence the test.
  if (StandInStage* stage = GetComponent<StandInStage>()) stage->Unregister(this);
  _interstitial.reset();
  _rewarded.reset();
  _openedBanner.reset();
  _screen = {};
}

// The order follows the drawing order, topmost first: the opened advert lies over the video, and
// the video over the interstitial. CloseTop and PressAt depend on the same order, so change them
// together.
const AdsWindow::CloseButton* AdsWindow::TopClose() const {
  if (_openedBanner) return &_openedClose;
  if (_rewarded) return &_videoClose;
  if (_interstitial) return &_interstitialClose;
  return nullptr;
}

void AdsWindow::ShowCountdown() {
  // Needs a rewarded video and a built countdown label; Update ensures both before it calls this.
  const std::shared_ptr<AdState>& video = _rewarded;
  const double start = video->playStart.load();
  const double length = AdsNetwork::Instance().Settings().rewardedLength;
  int seconds = -1;
  if (!video->rewardGiven) {
    // A negative start means playback has not begun, so the full length is shown until it does.
    const double left = start < 0 ? length : length - (StandInClock::Now() - start);
    // Rounding up shows 5 while 4.2 seconds are left and reaches 0 only at the end. The floor of 0
    // matters: 1.5 seconds past the end would otherwise give -1, the value that announces the
    // reward, before rewardGiven is set.
    seconds = static_cast<int>(std::ceil(std::max(0.0, left)));
  }
  if (seconds == _countdownShown) return;  // the text changes once a second, not every frame
  _countdownShown = seconds;
  char text[48];
  if (seconds < 0) std::snprintf(text, sizeof text, "Reward earned");
  else std::snprintf(text, sizeof text, "Reward in %d s", seconds);
  _countdown->SetText(text);
}

void AdsWindow::Update() {
  // The snapshot overwrites _screen, so the size checks below must be repeated after it in every
  // frame.
  AdsNetwork::Instance().Snapshot(_screen);
  // The safe area follows the screen (a window resized, a phone turned).
  ui::FitSafeArea(*_bannerArea);
  // As a real banner view does, one larger than the screen shows nothing (and takes no touch).
  _screen.banner = _screen.banner && Fits(_banner.size);
  _screen.rectangle = _screen.rectangle && Fits(_rectangle.size);
  // Sizes follow the screen: dp stay dp whatever the window's size.
  if (_screen.banner) Place(_banner);
  if (_screen.rectangle) Place(_rectangle);
  // Activated only after Place, so a banner never appears with an outdated size.
  _banner.frame->GetSceneObject().SetActive(_screen.banner);
  _rectangle.frame->GetSceneObject().SetActive(_screen.rectangle);
  // A press begun on one advert must not act on another that has taken its place, for example by
  // closing it on release. The pointers are compared, so a new advert of the same kind counts as a
  // change too.
  if (_screen.interstitial != _interstitial || _screen.rewarded != _rewarded || _screen.openedBanner != _openedBanner)
    _press = Press::None;
  _interstitial = _screen.interstitial;
  _rewarded = _screen.rewarded;
  _openedBanner = _screen.openedBanner;
  // Both windows are built together, even if only one is needed now, because the order of creation
  // decides which is drawn on top. A null _video.window marks them as not yet built.
  if ((_rewarded || _openedBanner) && !_video.window) {
    BuildRewardedVideo();
    BuildOpenedAdvert();  // after the video: an advert opened over it is drawn over it
  }
  if (const CloseButton* button = TopClose()) {
    // The video and the opened advert have no content until they are built, so their null pointers
    // are skipped.
    for (const FullScreen* full : {&_fullScreen, &_video, &_opened})
      if (full->content) ui::FitSafeArea(*full->content);
    Place(*button);
    button->pressLook->GetSceneObject().SetActive(_press == Press::Close);
  }
  // Without a video the shown value returns to -2, which no countdown can produce, so the next
  // video always writes its text in its first frame.
  if (_rewarded) ShowCountdown();
  else _countdownShown = -2;
  _fullScreen.window->GetSceneObject().SetActive(_interstitial != nullptr);
  if (_video.window) {
    _video.window->GetSceneObject().SetActive(_rewarded != nullptr);
    _opened.window->GetSceneObject().SetActive(_openedBanner != nullptr);
  }
}

bool AdsWindow::Claims(engine::Vector2 position) const {
  // While a full-screen advert is up IsModal speaks for the whole screen, and the banners beneath
  // make no claim of their own.
  if (IsModal()) return false;
  return (_screen.banner && ui::Contains(*_banner.frame, position)) || (_screen.rectangle && ui::Contains(*_rectangle.frame, position));
}

AdsWindow::Press AdsWindow::PressAt(engine::Vector2 position) const {
  // With a full-screen advert up only its own buttons count; a banner underneath cannot be hit.
  if (const CloseButton* close = TopClose()) {
    if (ui::Contains(*close->rect, position)) return Press::Close;
    if (_openedBanner && ui::Contains(*_advertiserLink, position)) return Press::Link;
    return Press::None;
  }
  // Both frames stand at the bottom centre and overlap when shown together, so the order decides:
  // a point 20 dp above the bottom in the middle lies in both and goes to the rectangle, which is
  // made later and drawn over the banner.
  if (_screen.rectangle && ui::Contains(*_rectangle.frame, position)) return Press::Rectangle;
  if (_screen.banner && ui::Contains(*_banner.frame, position)) return Press::Banner;
  return Press::None;
}

void AdsWindow::CloseTop() {
  AdsNetwork& network = AdsNetwork::Instance();
  if (_openedBanner)
    network.CloseBanner(_openedBanner, false);
  else if (_rewarded || _interstitial)
    network.CloseFullScreen(_rewarded ? _rewarded : _interstitial);
}

void AdsWindow::OnBackKey() {
  // Forgetting the press keeps a finger still held down from acting again when it lifts.
  _press = Press::None;
  if (TopClose()) CloseTop();
}

void AdsWindow::OnPointer(engine::Vector2 position, bool pressed, bool released) {
  // The press is handled before the release, so a tap that begins and ends within one call still
  // works.
  if (pressed) _press = PressAt(position);
  if (!released) return;
  const Press press = _press;
  // Cleared before anything is acted on, so each press leads to one action at most.
  _press = Press::None;
  if (press == Press::None || PressAt(position) != press) return;  // let go elsewhere: nothing
  AdsNetwork& network = AdsNetwork::Instance();
  switch (press) {
    case Press::Close: CloseTop(); break;
    // The flag tells the network that the advert was left through its link; the close button
    // passes false.
    case Press::Link: network.CloseBanner(_openedBanner, true); break;
    case Press::Banner: network.OpenBanner(_screen.bannerAd); break;
    case Press::Rectangle: network.OpenBanner(_screen.rectangleAd); break;
    case Press::None: break;
  }
}

}  // namespace sdk::ads::standin
