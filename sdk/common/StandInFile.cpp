#include "sdk/common/StandInFile.h"

#include <mutex>

#include "engine/app/Errors.h"
#include "engine/app/Files.h"
#include "engine/core/Log.h"

namespace sdk {

namespace {
constexpr std::size_t MAX_BYTES = 64 * 1024;

std::mutex failuresMutex;
StandInFileFailures failures;

void CountFailure(const std::string& message) {
  engine::LogError(message);
  std::lock_guard lock(failuresMutex);
  ++failures.count;
  failures.lastError = message;
}

// Writes cut short (the game killed mid-write) leave their temporary file behind.
void TidyInterruptedWrites(const std::string& path, const std::string& what) {
  // Tidying is optional work: a FileError here is only a warning, and the read goes on.
  try {
    const std::size_t removed = engine::Files::RemoveStaleTemporaries(path).size();
    if (removed > 0)
      engine::LogInfo("removed " + std::to_string(removed) + " temporary file" + (removed == 1 ? "" : "s") + " of " + what +
                      " left by an interrupted write");
  } catch (const engine::FileError& e) {
    engine::LogWarning("cannot tidy the temporary files of " + what + ": " + e.what());
  }
}
}  // namespace

std::optional<nlohmann::json> ReadStandInFile(const std::string& path, const std::string& what) {
  TidyInterruptedWrites(path, what);
  std::string failure;
  try {
    if (!engine::Files::Exists(path)) return std::nullopt;
    return StandInFileContent(engine::Files::ReadAll(path, MAX_BYTES));
  } catch (const engine::EngineError& e) {
    failure = e.what();
  }
  std::string kept;
  // Moving can fail as well, so kept holds either outcome and the single message below tells both
  // the cause and what became of the file.
  try {
    kept = "kept as " + engine::Files::MoveAside(path, ".bad");
  } catch (const engine::EngineError& e) {
    kept = std::string("could not be moved aside: ") + e.what();
  }
  engine::LogError(what + " cannot be read, starting afresh (" + failure + "); the file was " + kept);
  return std::nullopt;
}

nlohmann::json StandInFileContent(const std::string& stored) {
  nlohmann::json content;
  try {
    content = nlohmann::json::parse(stored);
  } catch (const nlohmann::json::exception& e) {
    // The catch in ReadStandInFile takes engine errors, so the JSON library's exception is turned
    // into one here. Without this a damaged file would throw past that catch.
    throw engine::FormatError(e.what());
  }
  // Text such as [1] or 3 is valid JSON but no object, so it is refused like damaged text.
  if (!content.is_object()) throw engine::FormatError("it does not hold a JSON object");
  return content;
}

std::string StandInFileText(const nlohmann::json& content) { return content.dump(2) + "\n"; }

bool WriteStandInFile(const std::string& path, const nlohmann::json& content, const std::string& what) {
  try {
    engine::Files::Replace(path, StandInFileText(content));
    return true;
  } catch (const engine::EngineError& e) {
    CountFailure(what + " cannot be written: " + e.what());
    return false;
  }
}

bool UpdateStandInFile(const std::string& path, engine::SharedRecord& record, const std::string& what) {
  try {
    const std::string aside = engine::Files::Update(path, MAX_BYTES, record);
    // A name returned here means the old file was put aside, yet the write itself went through, so
    // the result is still true and no failure is counted.
    if (!aside.empty()) engine::LogError(what + " could not be read back, so it was kept as " + aside + " and written afresh");
    return true;
  } catch (const engine::EngineError& e) {
    CountFailure(what + " cannot be written: " + e.what());
    return false;
  }
}

StandInFileFailures StandInFileFailuresSoFar() {
  std::lock_guard lock(failuresMutex);
  return failures;
}

void ResetStandInFileFailures() {
  std::lock_guard lock(failuresMutex);
  failures = {};
}

}  // namespace sdk
