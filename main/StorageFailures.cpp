#include "StorageFailures.h"

#include "game/services/SaveData.h"
#include "sdk/common/StandInFile.h"

namespace snowlark {

namespace {
// 1 gives "once", 3 gives "3 times".
std::string Times(int64_t count) { return count == 1 ? "once" : std::to_string(count) + " times"; }
}  // namespace

void AddStorageFailures(std::vector<std::string>& failures) {
  const SaveFailures& saves = SaveData::Instance().Failures();
  if (saves.count > 0) failures.push_back(saves.lastNotice + " (a save failed " + Times(saves.count) + "; the last: " + saves.lastError + ")");
  const sdk::StandInFileFailures standIns = sdk::StandInFileFailuresSoFar();
  if (standIns.count > 0) failures.push_back("a stand-in's file could not be written " + Times(standIns.count) + "; the last: " + standIns.lastError);
}

}  // namespace snowlark
