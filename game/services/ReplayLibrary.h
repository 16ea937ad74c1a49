// The replays the player has: the last run and the best run, read from the data folder at
// start-up and kept there as each run ends, and what the next run scene is to play (a run of
// the player's own, a replay to watch, a ghost to race). A service of the service scene.
#pragma once

#include <memory>

#include "game/app/SingletonBehaviour.h"
#include "game/replay/ReplayRecord.h"
#include "game/replay/ReplayStore.h"
#include "game/replay/RunRequest.h"

namespace snowlark {

class ReplayLibrary : public SingletonBehaviour<ReplayLibrary> {
 public:
  // A run of the player's has ended: its replay becomes the last, and the best when it is a new
  // best. Written to the data folder at once; a file that cannot be written is said on stderr and
  // the replay is kept for this session all the same.
  void KeepRun(std::shared_ptr<const ReplayRecord> record, bool isNewBest);
  std::shared_ptr<const ReplayRecord> Last() const { return _store.Get(ReplayStore::Slot::Last); }
  std::shared_ptr<const ReplayRecord> Best() const { return _store.Get(ReplayStore::Slot::Best); }

  // What the next run scene plays; taken once (a scene that takes nothing plays the player's).
  void RequestRun(RunRequest request) { _request = std::move(request); }
  RunRequest TakeRequest();

 protected:
  void Awake() override;

 private:
  ReplayStore _store{""};
  RunRequest _request;
};

}  // namespace snowlark
