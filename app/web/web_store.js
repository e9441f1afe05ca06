// The settings folder lives in IndexedDB. Before main runs, the folder is
// mounted and filled from storage, so the game reads the last saved values;
// after each save the game asks for a flush. A flush asked for while one is
// under way runs once that one ends, so the latest save always reaches
// storage and two flushes never race.
Module['preRun'] = Module['preRun'] || [];
Module['preRun'].push(function () {
  var folder = '/store';
  FS.mkdir(folder);
  FS.mount(IDBFS, {}, folder);
  addRunDependency('steelstride-store');
  FS.syncfs(true, function (err) {
    if (err) console.error('settings store: cannot read the browser storage: ' + err);
    removeRunDependency('steelstride-store');
  });
});

(function () {
  var flushing = false;
  var again = false;
  function flush() {
    if (flushing) {
      again = true;
      return;
    }
    flushing = true;
    FS.syncfs(false, function (err) {
      flushing = false;
      if (err) console.error('settings store: cannot write the browser storage: ' + err);
      Module['steelstrideFlushes'] = (Module['steelstrideFlushes'] || 0) + 1;
      if (again) {
        again = false;
        flush();
      }
    });
  }
  Module['steelstrideFlushStore'] = flush;
})();
