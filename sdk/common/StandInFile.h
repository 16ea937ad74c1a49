// A stand-in's own small JSON file in the app's data folder, kept the way the save file is: read
// whole, replaced atomically, and a damaged one moved aside (with a message) rather than
// overwritten.
#pragma once

#include <nlohmann/json.hpp>
#include <optional>
#include <string>

namespace sdk {

// The file's JSON object; empty when there is none, or when it was damaged (then it has been
// moved aside and the reason written to stderr). `what` names the file for people.
std::optional<nlohmann::json> ReadStandInFile(const std::string& path, const std::string& what);
// False, with the reason on stderr, when it cannot be written; the old file is then untouched.
bool WriteStandInFile(const std::string& path, const nlohmann::json& content, const std::string& what);

}  // namespace sdk
