// The only place the game touches the ads plugin: a standard banner, a medium rectangle, an
// interstitial and a rewarded video, each behind a few flags of its own so that scenes can ask
// to load, show or hide at any time. A load already done or under way is refused cheaply.
//
// Threads: the plugin raises its events on a thread of its own, at any moment once a load or a
// show is issued, even before the issuing call has returned. So every flag is set before the
// plugin is asked, the handlers only store flags, the status and the sound's mute flag (all
// atomic), destroy the interstitial that raised the event, or call the caller's callbacks; the
// public operations are for the frame loop.
#pragma once

#include <atomic>
#include <memory>
#include <mutex>
#include <optional>
#include <string>

#include "game/app/SingletonBehaviour.h"
#include "game/platform/RewardBasedVideoCallback.h"
#include "sdk/ads/BannerView.h"
#include "sdk/ads/InterstitialAd.h"
#include "sdk/ads/RewardBasedVideoAd.h"

namespace engine {
class SceneObject;
}

namespace snowlark {

class SimpleSoundVolume;

enum class RewardBasedVideoStatus : int32_t { Idle = 0, Loading = 1, LoadSuccess = 2, LoadFailure = 3, Playing = 4 };

class AdManager : public SingletonBehaviour<AdManager> {
 public:
  // The app's and the ad units' ids at AdMob: deployment settings. An id that is not there
  // refuses its loads; the empty text is an id like any other.
  struct AdIds {
    std::optional<std::string> AppId;
    std::optional<std::string> AdUnitBannerId;
    std::optional<std::string> AdUnitBannerRectangleId;
    std::optional<std::string> AdUnitRewardVideoId;
    std::optional<std::string> AdUnitInterstitialId;
    static AdIds FromBuildSettings();
  };

  // --- scene data ---------------------------------------------------------------------
  engine::SceneObject* _adBannerMock = nullptr;
  engine::SceneObject* _adBannerRectangleMock = nullptr;
  AdIds _adIds = AdIds::FromBuildSettings();

  bool IsTestMode() const { return false; }
  std::string GetAppId() const { return _adIds.AppId.value_or(""); }
  std::string GetAdBannerUnitId() const { return _adIds.AdUnitBannerId.value_or(""); }
  std::string GetAdBannerRectangleUnitId() const { return _adIds.AdUnitBannerRectangleId.value_or(""); }
  std::string GetAdRewardVideoUnitId() const { return _adIds.AdUnitRewardVideoId.value_or(""); }
  std::string GetAdInterstitialUnitId() const { return _adIds.AdUnitInterstitialId.value_or(""); }

  void SetBannerMock(bool enable);
  void SetBannerRectangleMock(bool enable);
  bool IsBannerMock() const;
  bool IsBannerRectangleMock() const;

  bool LoadBanner();
  void ResetBanner();
  void ShowBanner();
  void HideBanner();
  bool LoadBannerRectangle();
  void ResetBannerRectangle();
  void ShowBannerRectangle();
  void HideBannerRectangle();

  bool LoadInterstitial();
  void ShowInterstitial();
  bool IsInterstitialLoaded() const { return _interstitialLoaded.load(); }

  bool LoadRewardBasedVideo();
  bool ShowRewardBasedVideo(std::shared_ptr<RewardBasedVideoCallback> callback);
  bool IsRewardBasedVideoLoaded() const;
  RewardBasedVideoStatus GetRewardBasedVideoStatus() const { return _rewardBasedVideoStatus.load(); }

  // For tests: the plugin objects now referred to.
  const sdk::ads::BannerView& CurrentBanner() const { return _bannerView; }
  const sdk::ads::BannerView& CurrentBannerRectangle() const { return _bannerRectangleView; }
  const sdk::ads::InterstitialAd& CurrentInterstitial() const { return _interstitial; }

 protected:
  void Awake() override;
  void Start() override;
  void OnDestroy() override;

 private:
  using Sender = sdk::ads::AdObject;
  using Args = sdk::ads::EventArgs;
  using FailArgs = sdk::ads::AdFailedToLoadEventArgs;

  void HandleOnAdBannerLoaded(Sender&, const Args&);
  void HandleOnAdBannerFailedToLoad(Sender&, const FailArgs&);
  void HandleOnAdBannerOpening(Sender&, const Args&) {}
  void HandleOnAdBannerClosed(Sender&, const Args&) {}
  void HandleOnAdBannerLeavingApplication(Sender&, const Args&) {}
  void HandleOnAdBannerRectangleLoaded(Sender&, const Args&);
  void HandleOnAdBannerRectangleFailedToLoad(Sender&, const FailArgs&);
  void HandleOnAdBannerRectangleOpening(Sender&, const Args&) {}
  void HandleOnAdBannerRectangleClosed(Sender&, const Args&) {}
  void HandleOnAdBannerRectangleLeavingApplication(Sender&, const Args&) {}
  void HandleInterstitialLoaded(Sender&, const Args&);
  void HandleInterstitialOpend(Sender&, const Args&);
  void HandleInterstitialClosed(Sender& sender, const Args&);
  void HandleInterstitialFailedToLoad(Sender& sender, const FailArgs&);
  void HandleRewardBasedVideoLoaded(Sender&, const Args&);
  void HandleRewardBasedVideoFailedToLoad(Sender&, const FailArgs&);
  void HandleRewardBasedVideoOpened(Sender&, const Args&);
  void HandleRewardBasedVideoStarted(Sender&, const Args&) {}
  void HandleRewardBasedVideoClosed(Sender&, const Args&);
  void HandleRewardBasedVideoRewarded(Sender&, const sdk::ads::Reward& reward);
  void HandleRewardBasedVideoLeftApplication(Sender&, const Args&) {}
  void HandleRewardBasedVideoCompleted(Sender&, const Args&) {}

  void SetMute(bool mute);
  std::shared_ptr<RewardBasedVideoCallback> StoredCallback() const;

  sdk::ads::BannerView _bannerView;
  std::atomic<bool> _bannerViewLoaded{false};
  std::atomic<bool> _bannerViewRequesting{false};
  sdk::ads::BannerView _bannerRectangleView;
  std::atomic<bool> _bannerRectangleViewLoaded{false};
  std::atomic<bool> _bannerRectangleViewRequesting{false};
  sdk::ads::InterstitialAd _interstitial;
  std::atomic<bool> _interstitialLoaded{false};
  std::atomic<bool> _interstitialRequesting{false};
  sdk::ads::RewardBasedVideoAd _rewardBasedVideo;
  // Stored by the frame loop, read by the network thread's handlers: a shared pointer cannot
  // be read and replaced at once without a lock, so this one has a short one of its own.
  mutable std::mutex _callbackMutex;
  std::shared_ptr<RewardBasedVideoCallback> _rewardBasedVideoCallback;
  std::atomic<RewardBasedVideoStatus> _rewardBasedVideoStatus{RewardBasedVideoStatus::Idle};
  // The sound manager's volume record, whose mute flag the interstitial's events set; taken
  // once at creation, in the frame loop.
  std::atomic<SimpleSoundVolume*> _volume{nullptr};
};

}  // namespace snowlark
