#include "engine/platform/web/WebStorage.h"

#include <emscripten.h>

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "engine/app/Errors.h"
#include "engine/app/Files.h"
#include "engine/app/SharedRecord.h"

// The page's side: one IndexedDB transaction per changed file, in IDBFS's own layout (so that
// the next visit's copy-in reads it), the merge of a shared record inside it, and the channel
// to the other tabs. A record is named to this side by its address, which lives as long as the
// page.
EM_JS(void, snowlark_storage_install, (), {
  var storage = Module.snowlarkStorage;
  if (!storage || storage.store) return;
  var MOUNT = '/data';
  storage.records = {};   // path -> the address of the record that merges it
  storage.writing = {};   // path -> whether it is to be written again once the write under way ends
  storage.busy = 0;
  storage.reopened = 0;
  storage.closed = false;
  var channel = null;
  try { channel = typeof BroadcastChannel === 'function' ? new BroadcastChannel('snowlark-data') : null; } catch (e) { channel = null; }

  function errorText(error) {
    if (!error) return 'the browser would not store it';
    if (error.name === 'QuotaExceededError') return "the browser's storage is full";
    return 'the browser would not store it (' + (error.name || 'Error') + ': ' + (error.message || error) + ')';
  }
  function forget(database) {
    if (IDBFS.dbs[MOUNT] === database) delete IDBFS.dbs[MOUNT];
    storage.closed = true;
  }
  // The database, opened again when the browser closed it under the page.
  function open(callback) {
    IDBFS.getDB(MOUNT, function(error, database) {
      if (error) return callback(error);
      if (!database.snowlarkWatched) {
        database.snowlarkWatched = true;
        database.addEventListener('close', function() { forget(database); });
        database.addEventListener('versionchange', function() { database.close(); forget(database); });
      }
      callback(null, database);
    });
  }
  // A file or folder of the data folder as IDBFS keeps it, or null when there is none.
  function entryOf(path) {
    try {
      var stat = FS.stat(path);
      if (FS.isDir(stat.mode)) return {'timestamp': stat.mtime, 'mode': stat.mode};
      return {'timestamp': stat.mtime, 'mode': stat.mode, 'contents': FS.readFile(path)};
    } catch (e) {
      return null;
    }
  }
  function everyPathIn(folder, into) {
    FS.readdir(folder).forEach(function(name) {
      if (name === '.' || name === '..') return;
      var path = PATH.join2(folder, name);
      into.push(path);
      try { if (FS.isDir(FS.stat(path).mode)) everyPathIn(path, into); } catch (e) {}
    });
    return into;
  }
  function foldersAbove(path) {
    var list = [];
    for (var p = PATH.dirname(path); p.length > MOUNT.length; p = PATH.dirname(p)) list.unshift(p);
    return list;
  }
  // The record's merge with `stored` (bytes, or null), made by the game; null when it cannot.
  function merge(record, stored) {
    var length = stored ? stored.length : 0;
    var buffer = _snowlark_storage_buffer(length);
    if (stored) HEAPU8.set(stored, buffer);
    var size = _snowlark_merge_stored(record, stored ? 1 : 0, length);
    if (size < 0) return null;
    var result = _snowlark_storage_result();
    return HEAPU8.slice(result, result + size);
  }
  function settled() {
    storage.syncing = storage.busy > 0;
  }
  function finish(path, record, failure) {
    storage.busy -= 1;
    if (failure) {
      // Refused once, refused again: the rest of this visit stays in memory, and the page says so.
      console.error('snowlark: cannot keep ' + path + ' in IndexedDB: ' + failure);
      storage.persistent = false;
      storage.failure = failure;
      if (Module.snowlarkNotice) Module.snowlarkNotice('Progress will not be kept: this browser cannot store it.');
      if (record) {
        // The game tells what was lost, in its own words.
        var size = lengthBytesUTF8(failure) + 1;
        var text = _snowlark_storage_buffer(size);
        stringToUTF8(failure, text, size);
        _snowlark_record_store_failed(record, text);
      }
    } else {
      storage.synced += 1;
      if (record) _snowlark_record_stored(record);
      if (channel) channel.postMessage({'path': path});
    }
    var again = storage.writing[path];
    delete storage.writing[path];
    if (again && storage.persistent) storage.store(path, again.record);
    settled();
  }
  function write(path, record, attempt) {
    open(function(error, database) {
      if (error) return finish(path, record, errorText(error));
      var transaction;
      try {
        transaction = database.transaction([IDBFS.DB_STORE_NAME], 'readwrite');
      } catch (e) {
        // Closed under the page (its storage was cleared): open it once more.
        forget(database);
        if (attempt === 0) return write(path, record, 1);
        return finish(path, record, errorText(e));
      }
      var failure = null;
      var store = transaction.objectStore(IDBFS.DB_STORE_NAME);
      transaction.oncomplete = function() { finish(path, record, null); };
      transaction.onerror = function(event) {
        failure = failure || errorText(event.target.error);
        event.preventDefault();
      };
      transaction.onabort = function() { finish(path, record, failure || errorText(transaction.error)); };
      function put(entry, key) {
        try {
          if (entry) store.put(entry, key); else store.delete(key);
        } catch (e) {
          failure = failure || errorText(e);
          try { transaction.abort(); } catch (ignored) {}
          return false;
        }
        return true;
      }
      // After the database was opened anew, it holds nothing of this visit: all goes back in.
      if (storage.closed) {
        storage.closed = false;
        storage.reopened += 1;
        var all = everyPathIn(MOUNT, []);
        for (var i = 0; i < all.length; ++i) if (all[i] !== path && !put(entryOf(all[i]), all[i])) return;
      }
      var folders = foldersAbove(path);
      for (var f = 0; f < folders.length; ++f) if (!put(entryOf(folders[f]), folders[f])) return;
      if (!record) {
        put(entryOf(path), path);
        return;
      }
      var request = store.get(path);
      request.onsuccess = function() {
        var stored = request.result && request.result['contents'] ? new Uint8Array(request.result['contents']) : null;
        var merged = merge(record, stored);
        if (merged === null && stored) {
          // Not a record (another tab's damaged write): kept beside it, not overwritten.
          if (!put({'timestamp': new Date(), 'mode': request.result['mode'], 'contents': stored}, path + '.bad')) return;
          merged = merge(record, null);
        }
        if (merged === null) {
          failure = 'the record could not be written';
          try { transaction.abort(); } catch (ignored) {}
          return;
        }
        try { FS.writeFile(path, merged); } catch (e) {}
        put(entryOf(path), path);
      };
    });
  }

  // Copies `path` out (`record`: the address of its shared record, or 0).
  storage.store = function(path, record) {
    if (storage.writing[path] !== undefined) {
      storage.writing[path] = {record: record};  // once more when the write under way ends
      return;
    }
    storage.writing[path] = null;
    storage.busy += 1;
    settled();
    write(path, record, 0);
  };
  // Copies every file out, removing none from IndexedDB.
  storage.storeAll = function() {
    everyPathIn(MOUNT, []).forEach(function(path) {
      if (entryOf(path) && !FS.isDir(FS.stat(path).mode)) storage.store(path, storage.records[path] || 0);
    });
  };
  // Another tab stored a file: a shared record takes its news in.
  if (channel) {
    channel.onmessage = function(event) {
      var path = event.data && event.data['path'];
      var record = path && storage.records[path];
      if (!record || !storage.persistent) return;
      open(function(error, database) {
        if (error) return;
        var request;
        try {
          request = database.transaction([IDBFS.DB_STORE_NAME], 'readonly').objectStore(IDBFS.DB_STORE_NAME).get(path);
        } catch (e) {
          forget(database);
          return;
        }
        request.onsuccess = function() {
          var contents = request.result && request.result['contents'];
          if (!contents) return;
          var bytes = new Uint8Array(contents);
          var buffer = _snowlark_storage_buffer(bytes.length);
          HEAPU8.set(bytes, buffer);
          _snowlark_take_stored(record, bytes.length);
        };
      });
    };
  }
});

// 1: on its way to IndexedDB; 0: there is no IndexedDB, this visit keeps its files in memory;
// -1: IndexedDB refused an earlier write, and nothing more is written to it.
EM_JS(int, snowlark_store_file, (const char* pathText, int record), {
  var storage = Module.snowlarkStorage;
  if (!storage || !storage.store) return 0;
  if (!storage.persistent) return storage.failure ? -1 : 0;
  storage.store(UTF8ToString(pathText), record);
  return 1;
});

EM_JS(void, snowlark_store_all, (), {
  var storage = Module.snowlarkStorage;
  if (storage && storage.persistent && storage.storeAll) storage.storeAll();
});

EM_JS(void, snowlark_share_record, (const char* pathText, int record), {
  var storage = Module.snowlarkStorage;
  if (storage && storage.records) storage.records[UTF8ToString(pathText)] = record;
});

namespace {

std::vector<uint8_t> inbox;  // bytes the page hands over
std::string outbox;          // bytes the page takes back

engine::SharedRecord* RecordAt(int address) { return reinterpret_cast<engine::SharedRecord*>(static_cast<intptr_t>(address)); }
int AddressOf(engine::SharedRecord* record) { return static_cast<int>(reinterpret_cast<intptr_t>(record)); }

class IndexedDbMirror final : public engine::FileMirror {
 public:
  void Changed(const std::string& path, engine::SharedRecord* record) override {
    const int outcome = snowlark_store_file(path.c_str(), AddressOf(record));
    if (!record || outcome == 1) return;
    // Without IndexedDB this visit's memory is all the storage there is; after a refusal, none.
    if (outcome == 0)
      record->Stored();
    else
      record->StoreFailed("the browser's storage refused an earlier write");
  }
};

IndexedDbMirror mirror;

}  // namespace

extern "C" {

EMSCRIPTEN_KEEPALIVE uint8_t* snowlark_storage_buffer(int size) {
  inbox.resize(size > 0 ? static_cast<std::size_t>(size) : 1);
  return inbox.data();
}

// The record's bytes to store, merged with the `length` bytes in the buffer (none unless
// `hasStored`): their length, and the bytes at snowlark_storage_result(); -1 when the stored
// bytes are not such a record.
EMSCRIPTEN_KEEPALIVE int snowlark_merge_stored(int record, int hasStored, int length) {
  std::optional<std::string> stored;
  if (hasStored) stored = std::string(inbox.begin(), inbox.begin() + length);
  try {
    outbox = RecordAt(record)->MergeWithStored(stored);
  } catch (const engine::EngineError&) {
    return -1;
  }
  RecordAt(record)->Written();
  return static_cast<int>(outbox.size());
}

EMSCRIPTEN_KEEPALIVE const char* snowlark_storage_result() { return outbox.data(); }

EMSCRIPTEN_KEEPALIVE void snowlark_record_stored(int record) { RecordAt(record)->Stored(); }

EMSCRIPTEN_KEEPALIVE void snowlark_record_store_failed(int record, const char* reason) { RecordAt(record)->StoreFailed(reason); }

EMSCRIPTEN_KEEPALIVE void snowlark_take_stored(int record, int length) {
  RecordAt(record)->TakeFromStored(std::string(inbox.begin(), inbox.begin() + length));
}

// Kept for the page's tests: copies the whole folder out now.
EMSCRIPTEN_KEEPALIVE void snowlark_sync_data_out() { snowlark_store_all(); }

}  // extern "C"

namespace engine::web {

void WatchDataFolder() {
  snowlark_storage_install();
  Files::SetMirror(&mirror);
}

void SyncDataFolderOut() { snowlark_store_all(); }

void ShareWithOtherTabs(const std::string& path, SharedRecord* record) { snowlark_share_record(path.c_str(), AddressOf(record)); }

}  // namespace engine::web
