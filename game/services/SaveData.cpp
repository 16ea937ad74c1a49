#include "game/services/SaveData.h"

#include <algorithm>

#include "engine/app/Application.h"
#include "engine/app/Errors.h"
#include "engine/app/Files.h"
#include "engine/app/FolderLock.h"
#include "engine/app/PlainReason.h"
#include "engine/core/Log.h"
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
  try {
    const std::string aside = engine::Files::Update(path, SaveFileFormat::MAX_FILE_BYTES, *this);
    if (!aside.empty()) engine::LogError(path + " could not be read back, so it was kept as " + aside + " and written afresh");
    _unreadFileOnDisk = false;
  } catch (const engine::FileError& e) {
    CountFailure(e.what(), engine::PlainReason(e));
    throw;
  }
}

std::string SaveData::MergeWithStored(const std::optional<std::string>& stored) {
  SaveDataObject merged = _data;
  if (stored) {
    const SaveDataObject theirs = SaveFileFormat::Read(*stored, EncodingMode);
    merged.highScore = std::max(theirs.highScore, _data.highScore);
    if (!SettingsChanged()) {
      merged.bgmVolume = theirs.bgmVolume;
      merged.seVolume = theirs.seVolume;
    }
  }
  _merged = merged;
  _settingsChangesMerged = _settingsChanges;
  return SaveFileFormat::Write(merged, EncodingMode);
}

void SaveData::Written() {
  // What changed here since the merge (in a page, the merge with the browser's copy comes a
  // little later) stays.
  _data.highScore = std::max(_data.highScore, _merged.highScore);
  if (_settingsChanges == _settingsChangesMerged) {
    _data.bgmVolume = _merged.bgmVolume;
    _data.seVolume = _merged.seVolume;
  }
}

void SaveData::Stored() {
  _settingsChangesStored = std::max(_settingsChangesStored, _settingsChangesMerged);
  _storedBest = std::max(_storedBest, _merged.highScore);
}

void SaveData::StoreFailed(const std::string& reason) { CountFailure(GetFilePath() + ": " + reason, reason); }

void SaveData::TakeFromStored(const std::string& stored) {
  SaveDataObject theirs;
  try {
    theirs = SaveFileFormat::Read(stored, EncodingMode);
  } catch (const engine::FormatError&) {
    return;  // this copy's next save sets it aside
  }
  _data.highScore = std::max(_data.highScore, theirs.highScore);
  _storedBest = std::max(_storedBest, theirs.highScore);
  TakeSettingsFrom(theirs);
}

void SaveData::TakeSettingsFrom(const SaveDataObject& stored) {
  if (SettingsChanged()) return;
  _data.bgmVolume = stored.bgmVolume;
  _data.seVolume = stored.seVolume;
}

void SaveData::CountFailure(const std::string& error, const std::string& plainReason) {
  ++_failures.count;
  _failures.lastError = error;
  const bool lostABest = _data.highScore > _storedBest;
  _failures.lastNotice = std::string(lostABest ? "Your best could not be saved: " : "Your settings could not be saved: ") + plainReason;
}

void SaveData::Load() {
  const std::string path = GetFilePath();
  if (path.empty()) return;
  try {
    if (!engine::Files::Exists(path)) {
      _unreadFileOnDisk = false;
      return;
    }
    const SaveDataObject loaded = SaveFileFormat::Read(engine::Files::ReadAll(path, SaveFileFormat::MAX_FILE_BYTES), EncodingMode);
    _data = loaded;
    _storedBest = loaded.highScore;
    _settingsChangesStored = _settingsChangesMerged = _settingsChanges;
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
  // Under the folder's lock, and only if it still cannot be read: another copy of the game may
  // have written a good file there since this one looked.
  engine::FolderLock lock(engine::Application::PersistentDataPath(), engine::FolderLock::SAVE_TIMEOUT_SECONDS);
  if (!engine::Files::Exists(path)) {
    _unreadFileOnDisk = false;
    return {};
  }
  try {
    SaveFileFormat::Read(engine::Files::ReadAll(path, SaveFileFormat::MAX_FILE_BYTES), EncodingMode);
    _unreadFileOnDisk = false;
    return {};
  } catch (const engine::EngineError&) {
  }
  std::string aside = engine::Files::MoveAside(path, ".bad");
  _unreadFileOnDisk = false;
  return aside;
}

std::vector<std::string> SaveData::RemoveInterruptedSaves() {
  const std::string path = GetFilePath();
  if (path.empty()) return {};
  return engine::Files::RemoveStaleTemporaries(path);
}

void SaveData::SetBgmVolume(int volume) {
  const int clamped = std::clamp(volume, 0, 100);
  if (clamped != _data.bgmVolume) ++_settingsChanges;
  _data.bgmVolume = clamped;
}

void SaveData::SetSeVolume(int volume) {
  const int clamped = std::clamp(volume, 0, 100);
  if (clamped != _data.seVolume) ++_settingsChanges;
  _data.seVolume = clamped;
}

void SaveData::ResetForNewProcess() {
  _data = SaveDataObject{};
  _unreadFileOnDisk = false;
  _settingsChanges = _settingsChangesMerged = _settingsChangesStored = 0;
  _merged = SaveDataObject{};
  _storedBest = 0;
  _failures = {};
}

}  // namespace snowlark
