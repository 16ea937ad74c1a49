// The stand-in's side of one plugin object: its load and show state (read by the frame loop to
// draw it) and its subscribed handlers (run on the network's thread). Events are raised under
// the object's own lock, which a handle takes to unsubscribe, so a handle that has gone never
// gets called; the lock is re-entrant because a handler may destroy its own sender.
#pragma once

#include <atomic>
#include <cstdint>
#include <mutex>
#include <string>
#include <variant>
#include <vector>

#include "sdk/ads/AdTypes.h"

namespace sdk::ads::standin {

enum class AdKind { Banner, Rectangle, Interstitial, RewardedVideo };
enum class AdEventKind { Loaded, FailedToLoad, Opening, Started, Closed, Rewarded, LeavingApplication, Completed };
enum class LoadPhase : int { None, Loading, Loaded, Failed };

class AdState final : public AdObject {
 public:
  AdState(AdKind kind, AdSize size) : _kind(kind), _size(size) {}

  AdKind Kind() const { return _kind; }
  AdSize Size() const { return _size; }

  using Handler = std::variant<AdEventHandler<>, AdEventHandler<AdFailedToLoadEventArgs>, AdEventHandler<Reward>>;
  void Subscribe(uint64_t owner, AdEventKind event, Handler handler);
  void Unsubscribe(uint64_t owner);

  // Network thread.
  void Raise(AdEventKind event);
  void RaiseFailed(const std::string& message);
  void RaiseRewarded(const Reward& reward);

  void Destroy() override;
  bool Destroyed() const { return _destroyed.load(); }

  std::atomic<LoadPhase> phase{LoadPhase::None};
  std::atomic<bool> shown{false};  // banners: not hidden; full-screen ads: on screen
  std::atomic<bool> used{false};   // full-screen ads: shown once already
  std::atomic<bool> opened{false}; // banners: tapped, the advert is open over the game
  std::atomic<double> playStart{-1.0};  // rewarded video: stand-in time it started playing, or -1
  std::atomic<bool> rewardGiven{false}; // rewarded video: played to its end this showing

 private:
  template <class Args>
  void RaiseWith(AdEventKind event, const Args& args);

  const AdKind _kind;
  const AdSize _size;
  std::recursive_mutex _mutex;
  struct Subscription {
    uint64_t owner;
    AdEventKind event;
    Handler handler;
  };
  std::vector<Subscription> _subscriptions;
  std::atomic<bool> _destroyed{false};
};

}  // namespace sdk::ads::standin
