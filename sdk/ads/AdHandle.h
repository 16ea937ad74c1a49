// What the handles of the plugin's objects share: a handle refers to one plugin object and owns
// the handlers subscribed through it. When the last copy of a handle goes, its handlers are
// unsubscribed, after any of them that is running has returned, so an event never reaches an
// owner that has gone.
#pragma once

#include <cstdint>
#include <memory>

namespace sdk::ads {

namespace standin {
class AdState;
}

class AdHandle {
 public:
  AdHandle() = default;
  explicit operator bool() const { return _owner != nullptr; }
  // Whether both refer to the same plugin object.
  bool SameObject(const AdHandle& other) const;

 protected:
  struct Owner;
  explicit AdHandle(std::shared_ptr<standin::AdState> state);
  standin::AdState* State() const;
  std::shared_ptr<standin::AdState> SharedState() const;
  uint64_t OwnerId() const;

 private:
  std::shared_ptr<Owner> _owner;
};

}  // namespace sdk::ads
