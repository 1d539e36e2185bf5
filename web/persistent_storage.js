// The game's data folder in the browser's persistent storage (IndexedDB).
//
// Before the game starts, the stored folder is copied into the in-memory file
// system at /persist, and the game is pointed at it; it then reads and writes
// its files there exactly as on a disk (temporary file, then rename; damaged
// files kept aside). After every call that changed a file of the folder, once
// that call has returned, the folder is copied back to the store: the store
// takes the changed files in one IndexedDB transaction, so it holds each file
// as it was after a whole write, never a temporary or half-written one.
var sniperStorage = {
  root: '/persist',
  folder: '/persist/com.vuskel.sniper',
  syncing: false,
  again: false,
  scheduled: false,
  // Completed copies to the store, and the last error (page tests read these).
  writes: 0,
  lastError: null,
  // Set when the store could not be read: this visit then writes nothing
  // back, so that what is stored is there for the next one.
  detached: false,
};

sniperStorage.persist = function () {
  sniperStorage.scheduled = false;
  if (sniperStorage.detached) return;
  if (sniperStorage.syncing) {
    sniperStorage.again = true;
    return;
  }
  sniperStorage.syncing = true;
  FS.syncfs(false, function (error) {
    sniperStorage.syncing = false;
    if (error) {
      sniperStorage.lastError = String(error);
      err('persistent storage: the data folder could not be stored (' + error + ')');
    } else {
      sniperStorage.writes++;
    }
    if (sniperStorage.again) {
      sniperStorage.again = false;
      sniperStorage.schedule();
    }
  });
};

// Copies after the current call into the game: a rename or close inside it
// is one step of a write the game has not finished yet.
sniperStorage.schedule = function () {
  if (sniperStorage.scheduled) return;
  sniperStorage.scheduled = true;
  setTimeout(sniperStorage.persist, 0);
};

sniperStorage.touches = function (path) {
  return typeof path === 'string' && path.indexOf(sniperStorage.root + '/') === 0;
};

// Every way the game changes the folder: a file written and closed, renamed,
// removed, or a folder made or removed.
sniperStorage.watch = function () {
  var wrap = function (name, pathsOf) {
    var original = FS[name];
    FS[name] = function () {
      var result = original.apply(FS, arguments);
      if (pathsOf(arguments).some(sniperStorage.touches)) sniperStorage.schedule();
      return result;
    };
  };
  var first = function (args) { return [args[0]]; };
  wrap('rename', function (args) { return [args[0], args[1]]; });
  wrap('unlink', first);
  wrap('rmdir', first);
  wrap('mkdir', first);
  wrap('close', function (args) {
    var stream = args[0];
    var written = stream && (stream.flags & 3) !== 0;  // opened for writing
    return written ? [stream.path] : [];
  });
};

Module.preRun = Module.preRun || [];
Module.preRun.push(function () {
  // Asks the browser not to clear the store when it runs short of space.
  if (navigator.storage && navigator.storage.persist) navigator.storage.persist().catch(function () {});
  ENV.SNIPER_DATA_DIR = sniperStorage.folder;
  FS.mkdir(sniperStorage.root);
  FS.mount(IDBFS, {}, sniperStorage.root);
  addRunDependency('sniper-storage');
  FS.syncfs(true, function (error) {
    if (error) {
      // The game still runs, on a folder that lasts only as long as the page.
      sniperStorage.lastError = String(error);
      sniperStorage.detached = true;
      err('persistent storage: the stored data folder could not be read (' + error + '); this visit is not kept');
    }
    sniperStorage.watch();
    removeRunDependency('sniper-storage');
  });
});
Module.sniperStorage = sniperStorage;
