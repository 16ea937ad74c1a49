// The ads plugin's small shared types: sizes, positions, requests, event arguments and the
// handler signature. Every handler gets the plugin object that raised the event and the
// event's arguments; events arrive on the plugin's own thread at any moment once a load or a
// show has been issued, even before the call that issued it has returned.
#pragma once

#include <functional>
#include <string>

namespace sdk::ads {

// Density-independent pixels.
struct AdSize {
  int width = 320;
  int height = 50;
  static AdSize Banner() { return {320, 50}; }
  static AdSize MediumRectangle() { return {300, 250}; }
  bool operator==(const AdSize&) const = default;
};

// Bottom edge of the screen, horizontally centred.
enum class AdPosition { Bottom };

// A request for an ad. The game asks with empty ones: no test devices, keywords, birthday,
// gender, child-directed flag or extras.
class AdRequest {
 public:
  class Builder {
   public:
    AdRequest Build() const { return AdRequest(); }
  };

 private:
  AdRequest() = default;
};

struct EventArgs {};
struct AdFailedToLoadEventArgs {
  std::string Message;
};
struct Reward {
  std::string Type;
  double Amount = 0;
};

// The plugin object an event came from.
class AdObject {
 public:
  virtual ~AdObject() = default;
  // Releases the object: it raises no more events and is no longer drawn.
  virtual void Destroy() = 0;
};

template <class TArgs = EventArgs>
using AdEventHandler = std::function<void(AdObject& sender, const TArgs& args)>;

}  // namespace sdk::ads
