/*
 * Decides when the rating prompt may appear and remembers the player's answer in a JSON file.
 * Events raise a saved counter, RequestPrompt marks the prompt as showing once the conditions
 * hold, and Respond ends it and saves the outcome. Nothing is drawn here: RatingWindow polls
 * PromptShowing, copies the texts and passes the choice back. One mutex guards all the state, and
 * the methods ending in Locked expect the caller to hold it already.
 */
#include "sdk/rating/standin/RatingStore.h"

#include "engine/BuildSettings.h"
#include "engine/app/Application.h"
#include "sdk/common/StandInFile.h"
#include "sdk/rating/RatingPrompt.h"
#include "sdk/rating/standin/RatingWindow.h"

namespace sdk::rating {

void RatingPrompt::IncrementCustomEventCount() { standin::RatingStore::Instance().IncrementCounter(); }

void RatingPrompt::ShowPromptIfConditionsMet(const std::string& title, const std::string& message, const std::string& rateButton,
                                             const std::string& postponeButton, const std::string& rejectButton) {
  // The window has to exist to draw the prompt, since the store only records that one is showing.
  standin::RatingWindow::Ensure();
  standin::RatingStore::Instance().RequestPrompt({title, message, rateButton, postponeButton, rejectButton});
}

namespace standin {

namespace {
constexpr const char* WHAT = "the rating prompt's file";

// These words must match the ones LoadLocked compares with, or a saved answer would read back as
// None and the prompt could return.
const char* AnswerName(Answer a) {
  switch (a) {
    case Answer::Rated: return "rated";
    case Answer::Declined: return "declined";
    case Answer::None: break;
  }
  return "none";
}
}  // namespace

RatingStore& RatingStore::Instance() {
  static RatingStore store;
  return store;
}

void RatingStore::LoadLocked() {
  const std::string path = engine::Application::PersistentDataPath();
  if (path == _loadedPath) return;
  // Defaults are set before the read, so a missing file or a bad field leaves a count of 0 and no
  // answer. An empty _loadedPath, as Reset leaves it, makes the next call with a real path read
  // again.
  _loadedPath = path;
  _counter = 0;
  _answer = Answer::None;
  std::optional<nlohmann::json> file = ReadStandInFile(path + "/" + FILE_NAME, WHAT);
  if (!file) return;
  // The limit is applied in 64 bits before narrowing to int: a stored 5,000,000 becomes 1,000,000,
  // and a negative count is ignored.
  if (auto it = file->find("custom_events"); it != file->end() && it->is_number_integer() && it->get<int64_t>() >= 0)
    _counter = static_cast<int>(std::min<int64_t>(it->get<int64_t>(), 1'000'000));
  if (auto it = file->find("answer"); it != file->end() && it->is_string()) {
    if (*it == "rated") _answer = Answer::Rated;
    if (*it == "declined") _answer = Answer::Declined;
  }
}

void RatingStore::SaveLocked() {
  nlohmann::json file;
  file["custom_events"] = _counter;
  file["answer"] = AnswerName(_answer);
  WriteStandInFile(_loadedPath + "/" + FILE_NAME, file, WHAT);
}

void RatingStore::IncrementCounter() {
  std::lock_guard lock(_mutex);
  LoadLocked();
  // Once the player has answered for good, the count no longer matters; it stays bounded.
  if (_counter < 1'000'000) ++_counter;
  SaveLocked();
}

bool RatingStore::RequestPrompt(const PromptTexts& texts) {
  std::lock_guard lock(_mutex);
  LoadLocked();
  // With a threshold of 3, a count of 2 is refused and 3 passes. A prompt already up also refuses,
  // so its texts are not replaced under the player.
  if (_showing || _answer != Answer::None || _counter < PROMPT_AFTER_EVENTS) return false;
  _showing = true;
  _texts = texts;
  ++_promptsShown;
  return true;
}

void RatingStore::Respond(Choice choice) {
  bool openStore = false;
  {
    std::lock_guard lock(_mutex);
    // Makes a second answer to the same prompt do nothing. It also means RequestPrompt has run, so
    // _loadedPath is already set for SaveLocked.
    if (!_showing) return;
    _showing = false;
    switch (choice) {
      case Choice::Rate:
        _answer = Answer::Rated;
        openStore = true;
        break;
      // No answer is stored, so three more events can bring the prompt back.
      case Choice::Postpone: _counter = 0; break;
      case Choice::Reject: _answer = Answer::Declined; break;
    }
    SaveLocked();
  }
  // Runs after the inner block has released the mutex, so the store is not locked during the call
  // out to the application.
  if (openStore) engine::Application::OpenURL(engine::build::StorePageUrl);
}

bool RatingStore::PromptShowing() const {
  std::lock_guard lock(_mutex);
  return _showing;
}

PromptTexts RatingStore::ShowingTexts() const {
  std::lock_guard lock(_mutex);
  return _texts;
}

int RatingStore::Counter() {
  std::lock_guard lock(_mutex);
  LoadLocked();
  return _counter;
}

Answer RatingStore::StoredAnswer() {
  std::lock_guard lock(_mutex);
  LoadLocked();
  return _answer;
}

int RatingStore::PromptsShown() const {
  std::lock_guard lock(_mutex);
  return _promptsShown;
}

void RatingStore::Reset() {
  std::lock_guard lock(_mutex);
  _loadedPath.clear();
  _counter = 0;
  _answer = Answer::None;
  _showing = false;
  _texts = {};
  _promptsShown = 0;
}

}  // namespace standin
}  // namespace sdk::rating
