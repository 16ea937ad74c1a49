#include "game/services/SaveFileRecovery.h"

#include <string>
#include <vector>

#include "engine/app/Errors.h"
#include "engine/core/Log.h"
#include "game/services/SaveData.h"

namespace snowlark {

namespace {

// Saves cut short leave their temporary file behind; nothing else would ever remove it.
void TidyInterruptedSaves(SaveData& saveData) {
  try {
    const std::vector<std::string> removed = saveData.RemoveInterruptedSaves();
    if (removed.empty()) return;
    std::string names;
    for (const std::string& name : removed) names += (names.empty() ? "" : ", ") + name;
    engine::LogInfo("removed " + std::to_string(removed.size()) + " temporary file" + (removed.size() == 1 ? "" : "s") +
                    " left by an interrupted save: " + names);
  } catch (const engine::FileError& e) {
    engine::LogWarning(std::string("cannot tidy the temporary files of interrupted saves: ") + e.what());
  }
}

}  // namespace

void SaveFileRecovery::LoadAtStartup(SaveData& saveData) {
  TidyInterruptedSaves(saveData);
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
