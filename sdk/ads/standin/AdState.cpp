/*
 * Keeps the handlers subscribed to one ad and calls those for a raised event in the order they
 * subscribed, on the raising thread, until the ad is destroyed.
 */
#include "sdk/ads/standin/AdState.h"

#include <algorithm>

namespace sdk::ads::standin {

void AdState::Subscribe(uint64_t owner, AdEventKind event, Handler handler) {
  std::lock_guard lock(_mutex);
  _subscriptions.push_back({owner, event, std::move(handler)});
}

void AdState::Unsubscribe(uint64_t owner) {
  std::lock_guard lock(_mutex);
  std::erase_if(_subscriptions, [&](const Subscription& s) { return s.owner == owner; });
}

template <class Args>
void AdState::RaiseWith(AdEventKind event, const Args& args) {
  // Held while the handlers run, so Unsubscribe or Destroy from another thread waits for them to
  // return.
  std::lock_guard lock(_mutex);
  // By index: a handler may destroy this object (which stops the rest) but never subscribes.
  for (std::size_t i = 0; i < _subscriptions.size() && !_destroyed.load(); ++i) {
    if (_subscriptions[i].event != event) continue;
    // A handler whose argument type is not the event's is skipped, as is an empty one.
    if (auto* handler = std::get_if<AdEventHandler<Args>>(&_subscriptions[i].handler); handler && *handler) (*handler)(*this, args);
  }
}

void AdState::Raise(AdEventKind event) { RaiseWith(event, EventArgs{}); }
void AdState::RaiseFailed(const std::string& message) { RaiseWith(AdEventKind::FailedToLoad, AdFailedToLoadEventArgs{message}); }
void AdState::RaiseRewarded(const Reward& reward) { RaiseWith(AdEventKind::Rewarded, reward); }

void AdState::Destroy() {
  std::lock_guard lock(_mutex);
  _destroyed.store(true);
  shown.store(false);
}

}  // namespace sdk::ads::standin
