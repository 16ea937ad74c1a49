#include "engine/platform/web/WebStorage.h"

#include <emscripten.h>

#include "engine/app/Files.h"

EM_JS(void, snowlark_sync_out, (), {
  var storage = Module.snowlarkStorage;
  if (!storage || !storage.persistent) return;
  if (storage.syncing) {
    storage.again = true;  // the copy under way may have missed this change
    return;
  }
  storage.syncing = true;
  FS.syncfs(false, function(error) {
    storage.syncing = false;
    storage.synced += 1;
    if (error) {
      storage.persistent = false;
      console.error('snowlark: cannot keep the data folder in IndexedDB: ' + error);
      if (Module.snowlarkNotice) Module.snowlarkNotice('Progress will not be kept: this browser cannot store it.');
      return;
    }
    if (storage.again) {
      storage.again = false;
      _snowlark_sync_data_out();
    }
  });
});

extern "C" EMSCRIPTEN_KEEPALIVE void snowlark_sync_data_out() { snowlark_sync_out(); }

namespace engine::web {

void SyncDataFolderOut() { snowlark_sync_out(); }

void WatchDataFolder() { Files::SetChangeListener(&SyncDataFolderOut); }

}  // namespace engine::web
