// engine::web page services for the program: the page's flags, its messages, the browser's
// frame loop and clock, and the functions the page may call on the running game
// (window.snowlark.report() and .state()).
#pragma once

#include <string>
#include <vector>

namespace engine::web {

// The address's query as program flags: ?autoplay=1 is "--autoplay" (0 or false: nothing),
// ?key=value is "--key", "value". False, with the reason, when the query is too long.
bool PageFlags(std::vector<std::string>& flags, std::string* error);
// Shows the failure on the page in plain words and logs it.
void ShowFailure(const std::string& message);
// Shows a passing note over the game for a few seconds (the game goes on).
void ShowNotice(const std::string& message);

// Each returns the JSON text the page parses; called only between frames.
struct PageQueries {
  std::string (*report)() = nullptr;
  std::string (*state)() = nullptr;
  // window.snowlark.freeze(true) holds the game on the frame shown (for a picture of it);
  // freeze(false) lets it go on.
  void (*freeze)(bool frozen) = nullptr;
  // window.snowlark.timeFrames(true) has the engine time each frame's update and render (the
  // debug overlay's figures), which state() then shows; false stops it.
  void (*timeFrames)(bool on) = nullptr;
  // window.snowlark.musicVolume(v) sets the music's volume (0..1) as the options' slider does,
  // without saving it: a test listening for one sound effect takes the music out first.
  void (*musicVolume)(float volume) = nullptr;
};
// Makes window.snowlark.report(), .state(), .freeze(), .timeFrames() and .musicVolume() answer from `queries` and tells the
// page the game has started (the loading screen goes).
void AnnounceStarted(PageQueries queries);

// The browser calls `step` before each frame it shows, until StopFrames. Returns at once.
void RunFrames(void (*step)());
void StopFrames();
// Milliseconds since the page's navigation began.
double NowMs();
// The module's heap in megabytes (it only grows).
double HeapMegabytes();

}  // namespace engine::web
