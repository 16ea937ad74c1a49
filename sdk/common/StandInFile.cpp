#include "sdk/common/StandInFile.h"

#include "engine/app/Errors.h"
#include "engine/app/Files.h"
#include "engine/core/Log.h"

namespace sdk {

namespace {
constexpr std::size_t MAX_BYTES = 64 * 1024;
}

std::optional<nlohmann::json> ReadStandInFile(const std::string& path, const std::string& what) {
  std::string failure;
  try {
    if (!engine::Files::Exists(path)) return std::nullopt;
    nlohmann::json content = nlohmann::json::parse(engine::Files::ReadAll(path, MAX_BYTES));
    if (content.is_object()) return content;
    failure = "it does not hold a JSON object";
  } catch (const nlohmann::json::exception& e) {
    failure = e.what();
  } catch (const engine::EngineError& e) {
    failure = e.what();
  }
  std::string kept;
  try {
    kept = "kept as " + engine::Files::MoveAside(path, ".bad");
  } catch (const engine::EngineError& e) {
    kept = std::string("could not be moved aside: ") + e.what();
  }
  engine::LogError(what + " cannot be read, starting afresh (" + failure + "); the file was " + kept);
  return std::nullopt;
}

bool WriteStandInFile(const std::string& path, const nlohmann::json& content, const std::string& what) {
  try {
    engine::Files::Replace(path, content.dump(2) + "\n");
    return true;
  } catch (const engine::EngineError& e) {
    engine::LogError(what + " cannot be written: " + e.what());
    return false;
  }
}

}  // namespace sdk
