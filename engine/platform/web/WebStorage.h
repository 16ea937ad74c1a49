// engine::web storage: the data folder (/data) lives on IDBFS. The page's pre-run script mounts
// it and copies IndexedDB's copy in before the game starts (web/pre.js); from then on each file
// the game changes there is copied out to IndexedDB on its own, in one transaction, so a reload
// or a closed tab keeps it. When IndexedDB is missing (a private window) or full, the folder
// stays in memory for this visit and the page says once that progress will not be kept.
//
// Two tabs of one page share IndexedDB. So a file is never copied out whole over another tab's
// newer one: a shared record (the save file) is merged with IndexedDB's copy inside the
// transaction that writes it, and the other tabs hear of it (BroadcastChannel) and take its news
// in. IndexedDB closed under the page (its storage cleared) is opened again, and this tab's
// files are written back to it.
#pragma once

#include <string>

namespace engine {
class SharedRecord;
}

namespace engine::web {

// Copies each file engine::Files changes out to IndexedDB (engine::Files::SetMirror).
void WatchDataFolder();
// Copies every file of the data folder out now (none is removed from IndexedDB).
void SyncDataFolderOut();
// When another tab stores `path`, `record` takes its news in (SharedRecord::TakeFromStored).
// `record` lives as long as the page.
void ShareWithOtherTabs(const std::string& path, SharedRecord* record);

}  // namespace engine::web
