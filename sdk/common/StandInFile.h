// A stand-in's own small JSON file in the app's data folder, kept the way the save file is: read
// whole, replaced atomically under the folder's lock, a damaged one moved aside (with a message)
// rather than overwritten, and the temporary files of writes cut short removed when it is first
// read.
#pragma once

#include <nlohmann/json.hpp>
#include <cstdint>
#include <optional>
#include <string>

#include "engine/app/SharedRecord.h"

namespace sdk {

// The file's JSON object; empty when there is none, or when it was damaged (then it has been
// moved aside and the reason written to stderr). `what` names the file for people.
std::optional<nlohmann::json> ReadStandInFile(const std::string& path, const std::string& what);
// False, with the reason on stderr, when it cannot be written; the old file is then untouched.
bool WriteStandInFile(const std::string& path, const nlohmann::json& content, const std::string& what);
// The same for a file that other copies of the game write too: `record` merges its own with
// what is stored (engine::Files::Update).
bool UpdateStandInFile(const std::string& path, engine::SharedRecord& record, const std::string& what);

// The file's JSON object of `stored`, for a record's merge. Throws engine::FormatError when it
// is not one.
nlohmann::json StandInFileContent(const std::string& stored);
// What a stand-in file holds, as written.
std::string StandInFileText(const nlohmann::json& content);

// Every write of a stand-in's file that failed, in constant space.
struct StandInFileFailures {
  int64_t count = 0;
  std::string lastError;
};
StandInFileFailures StandInFileFailuresSoFar();
// Tests only.
void ResetStandInFileFailures();

}  // namespace sdk
