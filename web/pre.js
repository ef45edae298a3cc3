// Runs inside the game's module, before main: the player's store comes from
// IndexedDB into the file system the game reads, and goes back after every
// change; the page's script (from the query string) lands in a file for
// --script.
Module.preRun = Module.preRun || [];
Module.preRun.push(function () {
  // Prefs::defaultPath() puts the store under $XDG_DATA_HOME/dragrace.
  ENV.XDG_DATA_HOME = '/store';
  FS.mkdir('/store');
  var storeKept = true;
  try {
    FS.mount(IDBFS, {}, '/store');
  } catch (e) {
    storeKept = false;
  }
  FS.mkdir('/fonts-whole');  // the whole fonts, once a letter needs them (page.js)
  if (Module.dragraceScript) {
    FS.mkdir('/script');
    FS.writeFile('/script/' + Module.dragraceScriptName, Module.dragraceScript);
  }
  if (!storeKept) {
    Module.dragraceStoreLost('the browser keeps no storage for this page');
    return;
  }
  addRunDependency('dragrace-store');
  FS.syncfs(true, function (err) {
    if (err) {
      // The game starts fresh in memory; writing back would only fail again.
      Module.dragraceWriteBack = function () {};
      Module.dragraceStoreLost(String(err && err.message || err));
    }
    removeRunDependency('dragrace-store');
  });
});

// One write-back at a time; changes made while one runs go in the next.
// Until the last is in IndexedDB the game's loop holds its frames
// (Module.dragraceStoreHolds): what the game has committed is kept before
// anything follows it.
(function () {
  var running = false, again = false;
  function writeBack() {
    Module.dragraceStoreHolds = true;
    if (running) {
      again = true;
      return;
    }
    running = true;
    if (Module.dragraceStoreWriting) Module.dragraceStoreWriting();
    FS.syncfs(false, function (err) {
      running = false;
      if (err) console.error('dragrace: the store could not be saved in the browser: ' + err);
      const more = again;
      again = false;
      if (Module.dragraceStoreWritten) Module.dragraceStoreWritten(!err, !more);
      if (more) writeBack();
      else Module.dragraceStoreHolds = false;
    });
  }
  Module.dragraceWriteBack = writeBack;
})();
