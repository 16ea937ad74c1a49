// The one record kept between launches (best score, two volumes) and its save file
// "savedata.json" in the app's data folder. The setters change memory only; the file is written
// only by Save, atomically, and read only by Load.
//
// Two copies of the game may share the file (two programs on one folder, two tabs of a page).
// So a save never writes this copy's record blindly: it reads the stored one under the folder's
// lock and writes the merge. The best is the higher of the two; the volumes are this copy's
// when it changed them since it last read or wrote the file, else the stored ones (the latest
// change wins either way). Once written, the merge also becomes this copy's record.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "engine/app/SharedRecord.h"
#include "game/services/SaveDataObject.h"

namespace snowlark {

// What went wrong with saving, kept in constant space however often it happens.
struct SaveFailures {
  int64_t count = 0;
  std::string lastError;   // the file, and the system's reason, for the log and the report
  std::string lastNotice;  // the same in a player's words: "Your best could not be saved: ..."
};

class SaveData final : public engine::SharedRecord {
 public:
  static constexpr const char* FilePath = "savedata.json";
  // The record's text is enciphered in the file.
  static constexpr bool EncodingMode = true;

  // The one instance (one per thread that runs the game), made with the first-launch record on
  // first use.
  static SaveData& Instance();

  SaveData(const SaveData&) = delete;
  SaveData& operator=(const SaveData&) = delete;

  // Writes the merge of the stored record and this one, replacing the file atomically. Throws
  // engine::FileError (path and the system's reason), which is also counted in Failures(); the
  // previous file is then untouched. A stored file that cannot be read back is first moved
  // aside ("savedata.json.bad"), so a save never destroys it.
  void Save();
  // Replaces the record with the file's. A missing file is not an error: the record stays.
  // A file that cannot be read back throws engine::FileError, or engine::FormatError saying
  // which layer is wrong; the record is then unchanged.
  void Load();

  // Moves a file that the last Load could not read to "savedata.json.bad" (or the next ".N.bad"
  // name) and returns that name; "" when there was none to move, or another copy has written a
  // good file there since. Throws engine::FileError.
  std::string SetAsideUnreadFile();

  // Removes the temporary files that saves cut short (the process killed mid-write) left beside
  // the save file, and returns their names. Only files of the save's own temporary pattern go.
  // Throws engine::FileError.
  std::vector<std::string> RemoveInterruptedSaves();

  void SetBgmVolume(int volume);  // clamped to 0..100
  int GetBgmVolume() const { return _data.bgmVolume; }
  void SetSeVolume(int volume);  // clamped to 0..100
  int GetSeVolume() const { return _data.seVolume; }
  void SetHighScore(int score) { _data.highScore = score; }
  int GetHighScore() const { return _data.highScore; }
  // Strictly greater than the best: an equal score is not a new best.
  bool IsNewHighScore(int score) const { return score > _data.highScore; }

  // Every save that failed, here or (in a page) on its way to the browser's storage.
  const SaveFailures& Failures() const { return _failures; }

  // engine::SharedRecord: the merge a save writes, and the news another copy stored.
  std::string MergeWithStored(const std::optional<std::string>& stored) override;
  void Written() override;
  void Stored() override;
  void StoreFailed(const std::string& reason) override;
  void TakeFromStored(const std::string& stored) override;

  // Tests only: the state a new process starts with (first-launch record, nothing to protect),
  // since this one instance outlives each test's engine.
  void ResetForNewProcess();

 private:
  SaveData() = default;
  // The data folder, "/", FilePath; "" when the platform has no data folder.
  static std::string GetFilePath();
  // Whether this copy changed the volumes since they were last read from or written to the store.
  bool SettingsChanged() const { return _settingsChanges != _settingsChangesStored; }
  void TakeSettingsFrom(const SaveDataObject& stored);
  void CountFailure(const std::string& error, const std::string& plainReason);

  SaveDataObject _data;
  // The file on disk is one the last Load failed to read.
  bool _unreadFileOnDisk = false;
  // Changes of the volumes made here: all of them, those in the last merge, those stored.
  uint64_t _settingsChanges = 0;
  uint64_t _settingsChangesMerged = 0;
  uint64_t _settingsChangesStored = 0;
  // The record the last merge made, not yet this copy's until it is written.
  SaveDataObject _merged;
  // The best the store held when last read or written: a failed save that would have raised it
  // failed to keep a best; one that would not, failed to keep the volumes.
  int32_t _storedBest = 0;
  SaveFailures _failures;
};

}  // namespace snowlark
