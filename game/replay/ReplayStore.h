// The last run's and the best run's replays, kept in the data folder beside the save file as
// "last.replay" and "best.replay" (the record's bytes as docs/REPLAY.md gives them), written
// atomically through engine::Files as the save file is. A file that cannot be read back as a
// replay of these rules is moved aside ("last.replay.bad") and said so, never played, and never
// lets its trouble reach the save file.
#pragma once

#include <memory>
#include <string>
#include <vector>

#include "game/replay/ReplayRecord.h"

namespace snowlark {

class ReplayStore {
 public:
  enum class Slot { Last, Best };
  static constexpr const char* LAST_FILE = "last.replay";
  static constexpr const char* BEST_FILE = "best.replay";

  // `folder`: the data folder; empty keeps nothing on disk.
  explicit ReplayStore(std::string folder) : _folder(std::move(folder)) {}

  // Reads both files. Returns what went wrong, one sentence each (a damaged file, and where it
  // was kept); nothing when all was well or there was nothing yet.
  std::vector<std::string> Load();
  // Keeps `record` in the slot and writes its file. Throws engine::FileError when the file
  // cannot be written; the record is kept in memory all the same.
  void Keep(Slot slot, std::shared_ptr<const ReplayRecord> record);
  const std::shared_ptr<const ReplayRecord>& Get(Slot slot) const { return slot == Slot::Last ? _last : _best; }
  std::string PathOf(Slot slot) const;

 private:
  std::string LoadSlot(Slot slot);

  std::string _folder;
  std::shared_ptr<const ReplayRecord> _last, _best;
};

}  // namespace snowlark
