#include "game/services/SaveFileRecovery.h"

#include <string>

#include "engine/app/Errors.h"
#include "engine/core/Log.h"
#include "game/services/SaveData.h"

namespace snowlark {

void SaveFileRecovery::LoadAtStartup(SaveData& saveData) {
  std::string failure;
  try {
    saveData.Load();
    return;
  } catch (const engine::EngineError& e) {
    failure = e.what();
  }
  std::string kept;
  try {
    const std::string aside = saveData.SetAsideUnreadFile();
    kept = aside.empty() ? "the file is gone" : "the file was kept as " + aside;
  } catch (const engine::FileError& e) {
    // SaveData still refuses to overwrite it, so it is not lost even now.
    kept = "the file could not be moved aside (" + std::string(e.what()) + ") and no save will overwrite it";
  }
  engine::LogError("save file cannot be read, going on with the default settings: " + failure + "; " + kept);
}

}  // namespace snowlark
