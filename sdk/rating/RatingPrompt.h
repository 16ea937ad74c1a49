// The app-rating prompt package: a custom event counter the game adds to, and a prompt the
// package shows only when its own conditions hold. It handles the player's answer itself.
#pragma once

#include <string>

namespace sdk::rating {

class RatingPrompt {
 public:
  static void IncrementCustomEventCount();
  // Shows the prompt with these five texts if the package's conditions hold now.
  static void ShowPromptIfConditionsMet(const std::string& title, const std::string& message, const std::string& rateButton,
                                        const std::string& postponeButton, const std::string& rejectButton);
};

}  // namespace sdk::rating
