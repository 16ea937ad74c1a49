// What a player could tap on screen now, by name, for test drivers that touch the running game
// as a person does (the browser's CDP touches, real X events on a window): each button of the
// view in front, and the windows the outside packages put above the game. The page reads them
// through window.snowlark.state().targets; the desktop program writes them with --targets.
//
// Names: the title's "start", "option", "ranking", "about"; the about panel's "about_back",
// "maker_page", "privacy_policy"; the options' "option_back", "music", "sound"; the run's "move",
// "pause"; the pause menu's "resume", "retry", "title", "pause_option"; the result's
// "result_retry", "result_title"; the adverts' "banner", "rectangle", "advert_close",
// "advertiser_link"; the quit dialog's "dialog_yes", "dialog_no"; the rating prompt's
// "rating_rate", "rating_later", "rating_no".
#pragma once

#include <array>
#include <cstddef>

#include "engine/core/Math.h"

namespace snowlark {

struct ScreenTarget {
  const char* name = "";
  engine::Rect pixels;  // origin bottom-left
};

class ScreenTargets {
 public:
  static constexpr std::size_t CAPACITY = 32;

  // Looks at the screen as it is now. While a window above the game takes the input, only that
  // window's targets are listed (the game's buttons cannot be reached).
  void Collect();
  std::size_t Count() const { return _count; }
  const ScreenTarget& At(std::size_t i) const { return _targets[i]; }
  // The window on top that takes the input: "interstitial", "rewarded_video", "opened_advert",
  // "quit_dialog", "rating_prompt", or "" when the game has it.
  const char* Window() const { return _window; }

 private:
  void Add(const char* name, const engine::Rect& pixels);
  std::array<ScreenTarget, CAPACITY> _targets{};
  std::size_t _count = 0;
  const char* _window = "";
};

}  // namespace snowlark
