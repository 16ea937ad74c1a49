// engine::web storage: the data folder (/data) lives on IDBFS. The page's pre-run script mounts
// it and copies IndexedDB's copy in before the game starts (web/pre.js); from then on every file
// the game changes there is copied out to IndexedDB, so a reload or a closed tab keeps it. When
// IndexedDB is missing (a private window) or full, the folder stays in memory for this visit and
// the page says once that progress will not be kept.
#pragma once

namespace engine::web {

// Copies the data folder out to IndexedDB after every change engine::Files makes.
void WatchDataFolder();
// Starts one copy out now (a copy already under way is followed by one more).
void SyncDataFolderOut();

}  // namespace engine::web
