// Runs before the game starts (linked in with --pre-js).
//
// Saves: the folder holding the save records and the preference file lives in memory;
// before main() runs it is filled from IndexedDB, and afterwards every file the game
// writes, renames or deletes there is remembered and committed, record by record, in one
// IndexedDB transaction after the frame that changed it (src/platform/web/
// browser_storage.cpp calls Module.slopesSaves.commit()). Only changed records are
// written and only deleted ones removed, so nothing else in the store is touched.
//
// The database is the one earlier builds of the game kept (named after the folder, one
// entry per path: {timestamp, mode, contents}), so saves made by them load as they are.
//
// Only one tab plays at a time (the page holds a lock, web/shell.html), so two tabs never
// write the same records.
//
// When the browser has no IndexedDB, or refuses it (private modes, storage full or
// blocked), the game plays on with saves kept in memory only, the page tells the player
// once (Module.slopesTellPlayer), and Module.slopesSaves.state says what happened.
var SLOPES_DATA_DIR = "/slopes-data";
Module["preRun"] = Module["preRun"] || [];
Module["preRun"].push(function() {
  var STORE = "FILE_DATA";
  var saves = {
    state: "loading",   // "stored", "memory" (no IndexedDB), "failing" (writes refused)
    error: "",          // the browser's name for the last failure
    pending: {},        // path -> true: changed in memory, not yet committed
    committing: false,
    db: null,
    retry: 0
  };
  Module["slopesSaves"] = saves;
  FS.mkdirTree(SLOPES_DATA_DIR);

  var tell = function(kind, error) {
    if (error) saves.error = String(error && error.name || error);
    if (Module["slopesTellPlayer"]) Module["slopesTellPlayer"](kind, saves.error);
  };
  var inData = function(path) {
    if (typeof path !== "string") return false;
    path = PATH_FS.resolve(path);
    return path.indexOf(SLOPES_DATA_DIR + "/") === 0;
  };
  var mark = function(path) {
    if (inData(path)) saves.pending[PATH_FS.resolve(path)] = true;
  };
  var watch = function(name, touched) {
    var original = FS[name];
    FS[name] = function() {
      var result = original.apply(this, arguments);
      touched.apply(null, arguments);
      return result;
    };
  };
  watch("close", function(stream) { if (stream && (stream.flags & 3) !== 0) mark(stream.path); });
  watch("rename", function(from, to) { mark(from); mark(to); });
  watch("unlink", mark);
  watch("rmdir", mark);
  watch("mkdir", mark);

  var entryOf = function(path) {
    var lookup;
    try {
      lookup = FS.lookupPath(path);
    } catch (e) {
      return null;  // gone: its stored copy is removed
    }
    var stat = FS.stat(path);
    var entry = { timestamp: stat.mtime, mode: stat.mode };
    if (FS.isFile(stat.mode)) entry.contents = MEMFS.getFileDataAsTypedArray(lookup.node);
    return entry;
  };

  saves.busy = function() {
    return saves.state !== "memory" && (saves.committing || Object.keys(saves.pending).length > 0);
  };

  // Writes every pending record in one transaction; a record changed while it runs goes
  // in the next. On failure everything stays pending, the player is told (once), and
  // the next change, or a retry a little later, tries again.
  saves.commit = function() {
    if (saves.state === "memory" || saves.state === "loading" || saves.committing) return;
    var paths = Object.keys(saves.pending);
    if (!paths.length) return;
    var transaction;
    try {
      transaction = saves.db.transaction([STORE], "readwrite");
      var store = transaction.objectStore(STORE);
      paths.sort().forEach(function(path) {
        var entry = entryOf(path);
        if (entry) store.put(entry, path);
        else store.delete(path);
      });
    } catch (e) {
      if (transaction) try { transaction.abort(); } catch (ignored) {}
      failed(e);
      return;
    }
    saves.committing = true;
    paths.forEach(function(path) { delete saves.pending[path]; });
    var finished = false;
    var end = function(error) {
      if (finished) return;
      finished = true;
      saves.committing = false;
      if (error) {
        paths.forEach(function(path) { saves.pending[path] = true; });
        failed(error);
        return;
      }
      if (saves.state === "failing") saves.state = "stored";
      saves.commit();
    };
    transaction.oncomplete = function() { end(null); };
    transaction.onabort = function() { end(transaction.error || "AbortError"); };
    transaction.onerror = function(e) { e.preventDefault(); };  // the abort that follows says why
  };

  var failed = function(error) {
    var first = saves.state !== "failing";
    saves.state = "failing";
    saves.error = String(error && error.name || error);
    console.warn("slopes: the browser refused to store the saves (" + saves.error + ")");
    if (first) tell("failing", error);
    clearTimeout(saves.retry);
    saves.retry = setTimeout(saves.commit, 10000);
  };

  var memoryOnly = function(error) {
    saves.state = "memory";
    saves.pending = {};
    console.warn("slopes: no storage for saves here (" + String(error && error.name || error) +
                 "); progress is kept only while this page is open");
    tell("memory", error);
    removeRunDependency("slopes-saves");
  };

  addRunDependency("slopes-saves");
  var request;
  try {
    var idb = typeof indexedDB !== "undefined" ? indexedDB : null;
    if (!idb) return memoryOnly("NoIndexedDB");
    request = idb.open(SLOPES_DATA_DIR, 21);
  } catch (e) {
    return memoryOnly(e);
  }
  request.onupgradeneeded = function(e) {
    var db = e.target.result;
    var store = db.objectStoreNames.contains(STORE) ? e.target.transaction.objectStore(STORE) : db.createObjectStore(STORE);
    if (!store.indexNames.contains("timestamp")) store.createIndex("timestamp", "timestamp", { unique: false });
  };
  request.onerror = function(e) {
    e.preventDefault();
    memoryOnly(request.error || "OpenFailed");
  };
  request.onblocked = function() { console.warn("slopes: the saves' database is held by an older page"); };
  request.onsuccess = function() {
    var db = request.result;
    saves.db = db;
    db.onversionchange = function() { db.close(); };
    var loaded = {};
    var read;
    try {
      read = db.transaction([STORE], "readonly").objectStore(STORE).openCursor();
    } catch (e) {
      return memoryOnly(e);
    }
    read.onerror = function(e) {
      e.preventDefault();
      memoryOnly(read.error);
    };
    read.onsuccess = function() {
      var cursor = read.result;
      if (cursor) {
        if (typeof cursor.key === "string" && inData(cursor.key)) loaded[cursor.key] = cursor.value;
        cursor.continue();
        return;
      }
      // Folders first (shorter paths sort first), then their files.
      Object.keys(loaded).sort().forEach(function(path) {
        var entry = loaded[path];
        try {
          if (FS.isDir(entry.mode)) {
            FS.mkdirTree(path, entry.mode);
          } else if (FS.isFile(entry.mode) && entry.contents) {
            FS.mkdirTree(PATH.dirname(path));
            FS.writeFile(path, entry.contents, { canOwn: true });
          } else {
            return;
          }
          FS.utime(path, entry.timestamp, entry.timestamp);
        } catch (e) {
          console.warn("slopes: saved record " + path + " could not be loaded (" + e + ")");
        }
      });
      saves.pending = {};  // loading them wrote nothing new
      saves.state = "stored";
      removeRunDependency("slopes-saves");
    };
  };
});
Module["arguments"] = ["--save-dir", SLOPES_DATA_DIR + "/saves"].concat(Module["slopesArguments"] || []);

// The game's diagnostics go to the console at their own level.
Module["printErr"] = function(text) {
  if (/^\[error\]|internal error/.test(text)) console.error(text);
  else console.warn(text);
};
