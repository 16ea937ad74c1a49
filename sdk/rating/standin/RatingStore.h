// The stand-in rating package's memory, in "rating.json" in the app's data folder: its custom
// event counter and the player's answer. The prompt shows once the counter has reached 3 and
// the player has neither rated nor declined; "later" starts the count again.
#pragma once

#include <mutex>
#include <string>

namespace sdk::rating::standin {

enum class Answer { None, Rated, Declined };
enum class Choice { Rate, Postpone, Reject };

struct PromptTexts {
  std::string title, message, rateButton, postponeButton, rejectButton;
};

class RatingStore {
 public:
  static constexpr const char* FILE_NAME = "rating.json";
  static constexpr int PROMPT_AFTER_EVENTS = 3;
  static RatingStore& Instance();

  void IncrementCounter();
  // True (and the prompt is up with these texts) when the conditions hold.
  bool RequestPrompt(const PromptTexts& texts);
  // The player's answer to the prompt on screen; opens the store page for Rate.
  void Respond(Choice choice);

  bool PromptShowing() const;
  PromptTexts ShowingTexts() const;
  int Counter();
  Answer StoredAnswer();
  int PromptsShown() const;
  // Tests: forgets what was read and what is shown.
  void Reset();

 private:
  void LoadLocked();
  void SaveLocked();

  mutable std::mutex _mutex;
  std::string _loadedPath;
  int _counter = 0;
  Answer _answer = Answer::None;
  bool _showing = false;
  PromptTexts _texts;
  int _promptsShown = 0;
};

}  // namespace sdk::rating::standin
