/*
 * Reads the stored replays once, when the service object that stays wakes, writes a finished run
 * into the store's slots, and hands a pending run request to its first taker.
 */
#include "game/services/ReplayLibrary.h"

#include "engine/app/Application.h"
#include "engine/app/Errors.h"
#include "engine/core/Log.h"
#include "engine/core/SceneObject.h"

namespace snowlark {

void ReplayLibrary::Awake() {
  if (DestroyIfDuplicate()) return;
  engine::DontDestroyOnLoad(&GetSceneObject());
  _store = ReplayStore(engine::Application::PersistentDataPath());
  for (const std::string& problem : _store.Load()) engine::LogError(problem);
}

void ReplayLibrary::KeepRun(std::shared_ptr<const ReplayRecord> record, bool isNewBest) {
  if (!record) return;
  for (ReplayStore::Slot slot : {ReplayStore::Slot::Last, ReplayStore::Slot::Best}) {
    if (slot == ReplayStore::Slot::Best && !isNewBest) continue;
    // Each slot has its own try, so a failed write of the last run still lets a new best be
    // attempted.
    try {
      _store.Keep(slot, record);
    } catch (const engine::EngineError& e) {
      engine::LogError(std::string("a replay could not be written: ") + e.what());
    }
  }
}

RunRequest ReplayLibrary::TakeRequest() {
  RunRequest taken = std::move(_request);
  // A second take gets a default request, not whatever the move left behind.
  _request = RunRequest{};
  return taken;
}

}  // namespace snowlark
