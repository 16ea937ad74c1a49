/*
 * Holds two replays in memory, each with a file beside it when a folder is set. Load fills the
 * slots through LoadSlot, which turns file errors and refused replays into a sentence instead of
 * throwing, so such trouble in one slot does not stop the other. Keep sets memory first and then
 * writes the disk.
 */
#include "game/replay/ReplayStore.h"

#include "engine/app/Errors.h"
#include "engine/app/Files.h"
#include "game/replay/ReplayFormat.h"

namespace snowlark {

namespace {
const char* SlotName(ReplayStore::Slot slot) { return slot == ReplayStore::Slot::Last ? "the last run's replay" : "the best run's replay"; }
}  // namespace

std::string ReplayStore::PathOf(Slot slot) const {
  if (_folder.empty()) return {};
  return _folder + "/" + (slot == Slot::Last ? LAST_FILE : BEST_FILE);
}

std::vector<std::string> ReplayStore::Load() {
  std::vector<std::string> problems;
  for (Slot slot : {Slot::Last, Slot::Best})
    if (std::string problem = LoadSlot(slot); !problem.empty()) problems.push_back(std::move(problem));
  return problems;
}

std::string ReplayStore::LoadSlot(Slot slot) {
  std::shared_ptr<const ReplayRecord>& kept = slot == Slot::Last ? _last : _best;
  // Emptied first, so an absent or refused file leaves nothing from an earlier load in the slot.
  kept.reset();
  const std::string path = PathOf(slot);
  if (path.empty()) return {};
  std::string why;
  try {
    if (!engine::Files::Exists(path)) return {};
    // One byte past the largest replay: a longer file is refused by the reader, not cut.
    const ReplayReadResult read = ReplayFormat::Read(engine::Files::ReadAll(path, ReplayFormat::MAX_BYTES + 1));
    if (read.Ok()) {
      kept = std::make_shared<const ReplayRecord>(read.record);
      return {};
    }
    why = read.message;
  } catch (const engine::FileError& e) {
    why = e.what();
  }
  std::string where;
  try {
    where = "it was kept as " + engine::Files::MoveAside(path, ".bad");
  } catch (const engine::FileError& e) {
    where = std::string("it could not be moved aside (") + e.what() + ")";
  }
  return std::string(SlotName(slot)) + " cannot be played (" + why + "); " + where;
}

void ReplayStore::Keep(Slot slot, std::shared_ptr<const ReplayRecord> record) {
  (slot == Slot::Last ? _last : _best) = record;
  const std::string path = PathOf(slot);
  // A null record empties the slot in memory only; its file stays, and a later Load reads it
  // again.
  if (path.empty() || !record) return;
  // Write throws std::invalid_argument for a record Read would not accept, before the file is
  // touched.
  engine::Files::Replace(path, ReplayFormat::Write(*record));
}

}  // namespace snowlark
