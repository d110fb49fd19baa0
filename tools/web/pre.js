// Runs before the game's main: the save folder /data is the browser's persistent storage
// (IndexedDB), read back before the game opens its store. The log is kept for one visit only.
Module['preRun'] = Module['preRun'] || [];
Module['preRun'].push(function () {
  FS.mkdir('/data');
  FS.mount(IDBFS, {}, '/data');
  addRunDependency('redoubt-storage');
  FS.syncfs(true, function (err) {
    if (err) console.error('redoubt: the browser storage could not be read', err);
    try { FS.unlink('/data/redoubt.log'); } catch (e) { /* none yet */ }
    Module['redoubtStorageRead'] = true;
    removeRunDependency('redoubt-storage');
  });
});
