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
    offerLastRecording();
    removeRunDependency('steelstride-store');
  });
});

// A run that hit an error left its recording beside the settings file
// (docs/replay.md). The newest one is offered to the player until they take
// it away; older ones were never asked for again and go, so the storage
// holds at most the last run's and this run's.
var recordingName = /^recording-[0-9]{8}-[0-9]{6}-[0-9]+\.txt$/;
function keptRecordings() {
  return FS.readdir('/store').filter(function (n) { return recordingName.test(n); }).sort();
}
function offerLastRecording() {
  var names = keptRecordings();
  if (names.length === 0) return;
  names.slice(0, -1).forEach(function (n) { FS.unlink('/store/' + n); });
  if (names.length > 1) Module['steelstrideFlushStore']();
  Module['steelstrideRecordingKept']('/store/' + names[names.length - 1]);
}
// The game wrote (and flushed) a recording: the page offers it.
Module['steelstrideRecordingKept'] = function (path) {
  Module['steelstrideKeptRecording'] = path;
  if (Module['offerRecording']) Module['offerRecording'](path);
};
// The file's bytes as they are now (a later error in the run rewrites it).
Module['steelstrideReadRecording'] = function (path) {
  return FS.readFile(path);
};
// The player dismissed the offer: every kept recording goes.
Module['steelstrideForgetRecordings'] = function () {
  keptRecordings().forEach(function (n) { FS.unlink('/store/' + n); });
  Module['steelstrideKeptRecording'] = null;
  Module['steelstrideFlushStore']();
};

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
  // True while a flush is under way or asked for.
  Module['steelstrideFlushing'] = function () { return flushing || again; };
})();
