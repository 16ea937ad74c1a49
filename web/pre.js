// Runs inside the module before the game: the data folder on IndexedDB, copied in before the
// first scene loads. Without IndexedDB (a private window) the folder stays in memory.
Module.preRun = (Module.preRun || []).concat([function() {
  var storage = Module.snowlarkStorage = {persistent: false, syncing: false, again: false, synced: 0, loaded: false};
  var inMemory = function(reason) {
    storage.persistent = false;
    console.warn('snowlark: the data folder stays in memory: ' + reason);
    if (Module.snowlarkNotice) Module.snowlarkNotice('Progress will not be kept: this browser cannot store it.');
  };
  FS.mkdir('/data');
  var hasIndexedDb = false;
  try { hasIndexedDb = !!(typeof indexedDB !== 'undefined' && indexedDB); } catch (e) { hasIndexedDb = false; }
  if (!hasIndexedDb) {
    inMemory('IndexedDB is not available');
    return;
  }
  FS.mount(IDBFS, {}, '/data');
  addRunDependency('snowlark-data');
  FS.syncfs(true, function(error) {
    if (error) {
      inMemory(String(error));
    } else {
      storage.persistent = true;
      storage.loaded = true;
    }
    removeRunDependency('snowlark-data');
  });
}]);
