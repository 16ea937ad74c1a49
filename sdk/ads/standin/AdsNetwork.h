// The stand-in ads network: what the plugin would ask of AdMob, answered locally. Loads end after
// a delay of stand-in time in exactly one loaded or failed event, raised on the network's own
// thread; how they end is the fill mode (the program's --ads flag). It also keeps the live
// objects so that the frame loop can draw the ones on screen.
#pragma once

#include <atomic>
#include <memory>
#include <mutex>
#include <string>
#include <vector>

#include "sdk/ads/standin/AdState.h"
#include "sdk/common/TimedWorker.h"

namespace sdk::ads::standin {

enum class FillMode { Fill, NoFill, Slow, Never };
// "fill", "nofill", "slow", "never"; false when the text is none of them.
bool ParseFillMode(const std::string& text, FillMode& out);

struct NetworkSettings {
  FillMode mode = FillMode::Fill;
  double fillDelay = 0.4;    // seconds until a load ends with fill or no fill
  double slowDelay = 6.0;    // seconds until a load ends in slow mode
  double openDelay = 0.15;   // seconds from a show to the opening event
  double rewardedLength = 5.0;  // seconds a rewarded video plays before it rewards
  // Tests: a load's end is raised on the network thread before LoadAd returns.
  bool endLoadsBeforeReturn = false;
};

// What is on screen now, for the frame loop.
struct ScreenState {
  bool banner = false;
  bool rectangle = false;
  std::shared_ptr<AdState> bannerAd;      // the banner drawn, or null
  std::shared_ptr<AdState> rectangleAd;   // the rectangle drawn, or null
  std::shared_ptr<AdState> openedBanner;  // a banner whose advert is open over the game, or null
  std::shared_ptr<AdState> interstitial;  // on screen, or null
  std::shared_ptr<AdState> rewarded;      // the rewarded video on screen, or null
};

class AdsNetwork {
 public:
  static AdsNetwork& Instance();

  void Configure(const NetworkSettings& settings);
  NetworkSettings Settings() const;
  // Tests: forgets every object and pending event and goes back to the default settings.
  void Reset();
  // Tests: waits until no event that is due is waiting or being raised.
  bool WaitIdle(double timeoutSeconds = 5.0) { return _worker.WaitIdle(timeoutSeconds); }
  bool OnNetworkThread() const { return _worker.OnWorkerThread(); }

  std::shared_ptr<AdState> Create(AdKind kind, AdSize size);
  std::shared_ptr<AdState> SharedRewardedVideo();
  void Initialize();
  bool Initialized() const { return _initialized.load(); }

  void Load(const std::shared_ptr<AdState>& ad);
  void ShowFullScreen(const std::shared_ptr<AdState>& ad);
  // The player closed a full-screen ad (frame loop). A second close does nothing. A rewarded
  // video closed before its end gives no reward.
  void CloseFullScreen(const std::shared_ptr<AdState>& ad);
  // The player tapped a banner on screen (frame loop): its advert opens over the game, as a
  // real banner's landing page does, with the opening event.
  void OpenBanner(const std::shared_ptr<AdState>& ad);
  // The player left the opened advert: closed, or by its link to the advertiser, which leaves
  // the application first (left-application, then closed). A second close does nothing.
  void CloseBanner(const std::shared_ptr<AdState>& ad, bool leftApplication);

  // Frame loop: what to draw. Allocates nothing once the list has its size.
  void Snapshot(ScreenState& out);

  // Counts since start (or Reset).
  int LoadsIssued() const { return _loadsIssued.load(); }
  int FullScreenShown() const { return _fullScreenShown.load(); }
  int BannersOpened() const { return _bannersOpened.load(); }

 private:
  AdsNetwork() = default;

  mutable std::mutex _mutex;
  NetworkSettings _settings;
  std::vector<std::weak_ptr<AdState>> _live;
  std::shared_ptr<AdState> _rewardedVideo;
  std::atomic<bool> _initialized{false};
  std::atomic<int> _loadsIssued{0};
  std::atomic<int> _fullScreenShown{0};
  std::atomic<int> _bannersOpened{0};
  TimedWorker _worker;
};

}  // namespace sdk::ads::standin
