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

// The code comes in two parts: tumble.wasm holds what a first visit runs up to its first
// interactive frame, the rest is tumble.deferred.wasm. A first visit fetches and compiles it
// beside the levels after its first frame (Module.tumbleLoadDeferred, called by the game) and
// joins it to the running code as soon as it is ready; a start from the offline copy (a
// returning player, whose start runs other code, such as reading stored progress) has it at
// hand and compiles it before the game starts. A function of the second part called before
// it has arrived joins it at once, fetched synchronously: slower, never wrong. What arrives
// after the first frame (the pictures, the font packs) is handed to the game once the code
// has joined (Module.tumbleAfterCode), so it never waits on a synchronous fetch.
(function () {
  var compiled = null, joined = false, tries = 0, waiting = [];
  var join = function () {
    if (!joined && compiled && Module['asm']) {
      new WebAssembly.Instance(compiled, { 'primary': Module['asm'] });
      joined = true;
    }
    // Never inside the call that joined it: the game may be in the middle of a frame.
    if (joined && waiting.length) setTimeout(function () { waiting.splice(0).forEach(function (f) { f(); }); }, 0);
  };
  Module['tumbleAfterCode'] = function (f) {
    if (joined) f();
    else waiting.push(f);
  };
  var fetchDeferred = function () {
    // Compiled while it downloads, where the browser can and the server names it as code.
    return fetch('tumble.deferred.wasm')
      .then(function (r) {
        if (!r.ok) throw new Error('HTTP ' + r.status);
        if (WebAssembly.compileStreaming && /^application\/wasm/.test(r.headers.get('Content-Type') || ''))
          return WebAssembly.compileStreaming(r);
        return r.arrayBuffer().then(function (body) { return WebAssembly.compile(body); });
      })
      .then(function (module) { if (!compiled) compiled = module; });
  };
  Module['loadSplitModule'] = function (file) {
    if (!compiled) {
      var xhr = new XMLHttpRequest();
      xhr.open('GET', file, false);
      xhr.overrideMimeType('text/plain; charset=x-user-defined');
      xhr.send(null);
      if (xhr.status !== 200) throw new Error(file + ': HTTP ' + xhr.status);
      var text = xhr.responseText, bytes = new Uint8Array(text.length);
      for (var i = 0; i < text.length; ++i) bytes[i] = text.charCodeAt(i) & 0xff;
      compiled = new WebAssembly.Module(bytes);
    }
    join();
    return [null, compiled];
  };
  Module['tumbleLoadDeferred'] = function () {
    if (compiled) return join();
    fetchDeferred().then(join).catch(function (e) {
      console.warn('tumbletile: the rest of the game\'s code could not be fetched yet (' + e + ')');
      if (++tries < 5) setTimeout(Module['tumbleLoadDeferred'], 3000 * tries);
      else waiting.splice(0).forEach(function (f) { f(); });  // the game fetches it when it needs it
    });
  };
  if (navigator.serviceWorker && navigator.serviceWorker.controller) {
    Module['preInit'] = [].concat(Module['preInit'] || [], [function () {
      addRunDependency('tumble-deferred');
      fetchDeferred().catch(function (e) {
        console.warn('tumbletile: the rest of the game\'s code is not in the offline copy (' + e + ')');
      }).then(function () { removeRunDependency('tumble-deferred'); });
    }]);
  }
})();

// Fetches files into the data folders, each [name, folder], all or none: `arrived` once every
// one is written; a failure is logged and tried again `tries` times in all, `pause` ms longer
// each time, then `gaveUp` is called.
Module['tumbleFetchInto'] = function (files, what, tries, pause, arrived, gaveUp) {
  var tried = 0;
  var fetchAll = function () {
    Promise.all(files.map(function (f) {
      return fetch(f[0]).then(function (r) {
        if (!r.ok) throw new Error(f[0] + ': HTTP ' + r.status);
        return r.arrayBuffer();
      });
    })).then(function (bodies) {
      bodies.forEach(function (body, i) { FS.writeFile(files[i][1] + '/' + files[i][0], new Uint8Array(body)); });
      arrived();
    }).catch(function (e) {
      console.warn('tumbletile: ' + what + ' could not be fetched (' + e + ')');
      if (++tried < tries) setTimeout(fetchAll, pause * tried);
      else gaveUp();
    });
  };
  fetchAll();
};
