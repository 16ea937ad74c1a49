/*
 * Gives each handle built on a plugin object an owner number that its copies share, and
 * unsubscribes that owner's handlers when the last copy goes.
 */
#include "sdk/ads/AdHandle.h"

#include <atomic>

#include "sdk/ads/standin/AdState.h"

namespace sdk::ads {

namespace {
// Starts at 1, because OwnerId gives 0 for an empty handle.
std::atomic<uint64_t> g_nextOwner{1};
}

struct AdHandle::Owner {
  explicit Owner(std::shared_ptr<standin::AdState> s) : state(std::move(s)), id(g_nextOwner++) {}
  ~Owner() { state->Unsubscribe(id); }
  std::shared_ptr<standin::AdState> state;
  const uint64_t id;
};

AdHandle::AdHandle(std::shared_ptr<standin::AdState> state) : _owner(std::make_shared<Owner>(std::move(state))) {}

standin::AdState* AdHandle::State() const { return _owner ? _owner->state.get() : nullptr; }
std::shared_ptr<standin::AdState> AdHandle::SharedState() const { return _owner ? _owner->state : nullptr; }
uint64_t AdHandle::OwnerId() const { return _owner ? _owner->id : 0; }
// Two empty handles do not count as the same object.
bool AdHandle::SameObject(const AdHandle& other) const { return State() && State() == other.State(); }

}  // namespace sdk::ads
