// Runs inside tumble.js before the game's code is ready: the player's data folder (kept in
// the browser's IndexedDB) is mounted and read while tumble.wasm and tumble.data are still
// downloading and compiling, and the game's main() waits until it has been read.
Module['preInit'] = [].concat(Module['preInit'] || [], [function () {
  // Moments of the start before the game's code runs, for the start-up profile.
  var mark = function (name) {
    if (window.tumble) (window.tumble.marks = window.tumble.marks || []).push([name, performance.now()]);
  };
  mark('save mounting');
  var dir = '/save';  // SAVE_DIR in WebMain.cpp
  FS.mkdir(dir);
  FS.mount(IDBFS, {}, dir);
  addRunDependency('tumble-save');
  FS.syncfs(true, function (err) {
    if (err) console.warn('tumbletile: the saved progress could not be read (' + err + ')');
    mark('save read');
    removeRunDependency('tumble-save');
  });
}]);
