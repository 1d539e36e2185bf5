// The game's data folder in the browser's persistent storage (IndexedDB).
//
// One tab owns the folder: it holds the Web Lock "sniper-data-folder" while it
// is open. A tab opened while another holds it starts nothing: the page says
// the game is open in another tab and offers to take over (Module.sniperOtherTab).
// Taking over moves the lock here; the other tab stops storing at once and
// says so (Module.sniperTakenOver), and this one reads the store afresh.
//
// Before the game starts, the stored folder is copied into the in-memory file
// system at /persist, and the game is pointed at it; it then reads and writes
// its files there exactly as on a disk (temporary file, then rename; damaged
// files kept aside). After every call that changed a file of the folder, once
// that call has returned, the files this tab changed (and the folders above
// them), and only those, are copied to the store in one IndexedDB
// transaction, so it holds each file as it was after a whole write, never a
// temporary or half-written one, and never an older copy of a file this tab
// did not touch.
//
// A copy that fails (the site's data cleared or evicted by the browser) is a
// failed save: the game is told (its results then say "saved": false) and the
// page shows the player a notice (Module.sniperStoreFailed).
var sniperStorage = {
  root: '/persist',
  folder: '/persist/com.vuskel.sniper',
  lockName: 'sniper-data-folder',
  syncing: false,
  again: false,
  scheduled: false,
  changed: new Set(),
  // Completed copies to the store, and the last error (page tests read these).
  writes: 0,
  lastError: null,
  // Set when the store could not be read, or another tab took the folder over:
  // this visit then writes nothing back.
  detached: false,
  failureReported: false,
};

// Says a copy failed, to the game and to the player, once.
sniperStorage.fail = function (error) {
  sniperStorage.lastError = String(error);
  err('persistent storage: the data folder could not be stored (' + error + ')');
  // The next copy opens the database again: a connection the browser closed stays closed.
  delete IDBFS.dbs[sniperStorage.root];
  if (sniperStorage.failureReported) return;
  sniperStorage.failureReported = true;
  if (Module._sniper_store_failed) Module._sniper_store_failed();
  if (Module.sniperStoreFailed) Module.sniperStoreFailed(String(error));
};

// The changed paths, with the folders above them inside the root, parents first.
sniperStorage.withFolders = function (paths) {
  var all = new Set();
  paths.forEach(function (path) {
    all.add(path);
    for (var folder = PATH.dirname(path); folder.indexOf(sniperStorage.root + '/') === 0; folder = PATH.dirname(folder))
      all.add(folder);
  });
  return Array.from(all).sort();
};

// Copies `paths` to the store in one transaction: those that exist are
// written, those gone are removed. `done(error)` once it is complete or failed.
sniperStorage.store = function (paths, done) {
  var finished = false;
  var finish = function (error) {
    if (finished) return;
    finished = true;
    done(error);
  };
  IDBFS.getDB(sniperStorage.root, function (error, db) {
    if (error) return finish(error);
    var transaction;
    try {
      transaction = db.transaction([IDBFS.DB_STORE_NAME], 'readwrite');
    } catch (e) {
      return finish(e);
    }
    var files = transaction.objectStore(IDBFS.DB_STORE_NAME);
    transaction.oncomplete = function () { finish(null); };
    transaction.onerror = function (event) {
      event.preventDefault();
      finish(transaction.error || 'the transaction failed');
    };
    transaction.onabort = function () { finish(transaction.error || 'the transaction was aborted'); };
    var step = function (stepError) {
      if (stepError) {
        try { transaction.abort(); } catch (e) {}
        finish(stepError);
      }
    };
    sniperStorage.withFolders(paths).forEach(function (path) {
      if (FS.analyzePath(path).exists) {
        IDBFS.loadLocalEntry(path, function (loadError, entry) {
          if (loadError) return step(loadError);
          IDBFS.storeRemoteEntry(files, path, entry, step);
        });
      } else {
        IDBFS.removeRemoteEntry(files, path, step);
      }
    });
  });
};

sniperStorage.persist = function () {
  sniperStorage.scheduled = false;
  if (sniperStorage.detached) {
    sniperStorage.changed.clear();
    return;
  }
  if (sniperStorage.syncing) {
    sniperStorage.again = true;
    return;
  }
  if (sniperStorage.changed.size === 0) return;
  var paths = Array.from(sniperStorage.changed);
  sniperStorage.changed.clear();
  sniperStorage.syncing = true;
  sniperStorage.store(paths, function (error) {
    sniperStorage.syncing = false;
    if (error) {
      paths.forEach(function (path) { sniperStorage.changed.add(path); });  // tried again with the next change
      sniperStorage.fail(error);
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
// removed, or a folder made or removed; each is noted and copied soon after.
// A file appended to and kept open (the log, analytics) is noted as it is
// written and copied with the next of those.
sniperStorage.watch = function () {
  var wrap = function (name, pathsOf, copySoon) {
    var original = FS[name];
    FS[name] = function () {
      var result = original.apply(FS, arguments);
      var touched = pathsOf(arguments).filter(sniperStorage.touches);
      if (touched.length) {
        touched.forEach(function (path) { sniperStorage.changed.add(path); });
        if (copySoon !== false) sniperStorage.schedule();
      }
      return result;
    };
  };
  wrap('write', function (args) { return args[0] && args[0].path ? [args[0].path] : []; }, false);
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

// Reads the store into the folder and lets the game start.
sniperStorage.open = function () {
  FS.mkdir(sniperStorage.root);
  FS.mount(IDBFS, {}, sniperStorage.root);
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
};

// Holds the folder's lock for as long as this tab lives (or until another
// takes it): `steal` takes it from a tab that holds it. A lock still held is
// asked for again a few times first, as a reloaded page's lock is let go of
// only after the new page has started.
sniperStorage.own = function (steal, triesLeft) {
  if (triesLeft === undefined) triesLeft = 8;
  var options = steal ? { steal: true } : { ifAvailable: true };
  navigator.locks.request(sniperStorage.lockName, options, function (lock) {
    if (!lock) {
      if (triesLeft > 0) setTimeout(function () { sniperStorage.own(false, triesLeft - 1); }, 250);
      else if (Module.sniperOtherTab) Module.sniperOtherTab(function () { sniperStorage.own(true); });
      return null;
    }
    sniperStorage.open();
    return new Promise(function () {});  // held while the page is open
  }).catch(function (error) {
    if (!error || error.name !== 'AbortError') return;
    // Another tab took the folder over: nothing more is stored from here.
    sniperStorage.detached = true;
    if (Module.sniperTakenOver) Module.sniperTakenOver();
  });
};

Module.preRun = Module.preRun || [];
Module.preRun.push(function () {
  // Asks the browser not to clear the store when it runs short of space.
  if (navigator.storage && navigator.storage.persist) navigator.storage.persist().catch(function () {});
  ENV.SNIPER_DATA_DIR = sniperStorage.folder;
  addRunDependency('sniper-storage');
  // A tab that was taken over and asked to play here again takes the folder back at once.
  var takeBack = sessionStorage.getItem('sniper-take-over') === '1';
  sessionStorage.removeItem('sniper-take-over');
  // Without Web Locks (an old browser) the folder is this tab's alone as before.
  if (navigator.locks) sniperStorage.own(takeBack);
  else sniperStorage.open();
});
Module.sniperStorage = sniperStorage;
