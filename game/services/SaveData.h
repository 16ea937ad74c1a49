// The one record kept between launches (best score, two volumes) and its save file
// "savedata.json" in the app's data folder. The setters change memory only; the file is written
// only by Save, atomically, and read only by Load.
#pragma once

#include <string>
#include <vector>

#include "game/services/SaveDataObject.h"

namespace snowlark {

class SaveData {
 public:
  static constexpr const char* FilePath = "savedata.json";
  // The record's text is enciphered in the file.
  static constexpr bool EncodingMode = true;

  // The one instance (one per thread that runs the game), made with the first-launch record on
  // first use.
  static SaveData& Instance();

  SaveData(const SaveData&) = delete;
  SaveData& operator=(const SaveData&) = delete;

  // Writes the record, replacing the file atomically. Throws engine::FileError (path and the
  // system's reason); the previous file is then untouched. A file that Load could not read is
  // first moved aside (see SetAsideUnreadFile), so a save never destroys it.
  void Save();
  // Replaces the record with the file's. A missing file is not an error: the record stays.
  // A file that cannot be read back throws engine::FileError, or engine::FormatError saying
  // which layer is wrong; the record is then unchanged.
  void Load();

  // Moves a file that the last Load could not read to "savedata.json.bad" (or the next free
  // ".N.bad" name) and returns that name; "" when there was none to move. Throws
  // engine::FileError, and the file stays protected from Save.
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

  // Tests only: the state a new process starts with (first-launch record, nothing to protect),
  // since this one instance outlives each test's engine.
  void ResetForNewProcess();

 private:
  SaveData() = default;
  // The data folder, "/", FilePath; "" when the platform has no data folder.
  static std::string GetFilePath();

  SaveDataObject _data;
  // The file on disk is one the last Load failed to read: it must not be overwritten.
  bool _unreadFileOnDisk = false;
};

}  // namespace snowlark
