/*
 * Keeps the record in memory and carries it to and from one file, with SaveFileFormat turning it
 * into bytes and back. One flag ties the calls together: a failed Load raises it, Save then moves
 * the unreadable file aside before replacing it, and a successful move or a missing file lowers
 * it. Without a data folder the path is empty and the file operations do nothing.
 */
#include "game/services/SaveData.h"

#include <algorithm>

#include "engine/app/Application.h"
#include "engine/app/Errors.h"
#include "engine/app/Files.h"
#include "game/services/SaveFileFormat.h"

namespace snowlark {

SaveData& SaveData::Instance() {
  // One per thread that runs the game, as its engine is.
  thread_local SaveData instance;
  return instance;
}

std::string SaveData::GetFilePath() {
  const std::string folder = engine::Application::PersistentDataPath();
  if (folder.empty()) return {};
  return folder + "/" + FilePath;
}

void SaveData::Save() {
  const std::string path = GetFilePath();
  if (path.empty()) return;
  // A throw from the move ends Save before Replace, so the unreadable file stays where it is.
  if (_unreadFileOnDisk) SetAsideUnreadFile();
  engine::Files::Replace(path, SaveFileFormat::Write(_data, EncodingMode));
}

void SaveData::Load() {
  const std::string path = GetFilePath();
  if (path.empty()) return;
  try {
    if (!engine::Files::Exists(path)) {
      _unreadFileOnDisk = false;
      return;
    }
    // Read into a local first, so a throw while reading or parsing leaves _data as it was.
    const SaveDataObject loaded = SaveFileFormat::Read(engine::Files::ReadAll(path, SaveFileFormat::MAX_FILE_BYTES), EncodingMode);
    _data = loaded;
    _unreadFileOnDisk = false;
  } catch (const engine::FormatError& e) {
    _unreadFileOnDisk = true;
    throw engine::FormatError(path + ": " + e.what());
  } catch (const engine::FileError&) {
    _unreadFileOnDisk = true;
    throw;
  }
}

std::string SaveData::SetAsideUnreadFile() {
  const std::string path = GetFilePath();
  if (!_unreadFileOnDisk || path.empty()) return {};
  if (!engine::Files::Exists(path)) {
    _unreadFileOnDisk = false;
    return {};
  }
  std::string aside = engine::Files::MoveAside(path, ".bad");
  // Reached only when the move did not throw; otherwise the flag stays up and the next Save tries
  // again.
  _unreadFileOnDisk = false;
  return aside;
}

std::vector<std::string> SaveData::RemoveInterruptedSaves() {
  const std::string path = GetFilePath();
  if (path.empty()) return {};
  return engine::Files::RemoveStaleTemporaries(path);
}

void SaveData::SetBgmVolume(int volume) { _data.bgmVolume = std::clamp(volume, 0, 100); }
void SaveData::SetSeVolume(int volume) { _data.seVolume = std::clamp(volume, 0, 100); }

void SaveData::ResetForNewProcess() {
  _data = SaveDataObject{};
  _unreadFileOnDisk = false;
}

}  // namespace snowlark
