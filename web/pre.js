// Runs before the game starts (linked in with --pre-js).
//
// Saves: the folder holding the save records and the preference file is an IDBFS mount,
// loaded from IndexedDB before main() runs; the game commits it after each write
// (src/platform/web/browser_storage.cpp).
var SLOPES_DATA_DIR = "/slopes-data";
Module["preRun"] = Module["preRun"] || [];
Module["preRun"].push(function() {
  FS.mkdirTree(SLOPES_DATA_DIR);
  FS.mount(IDBFS, {}, SLOPES_DATA_DIR);
  addRunDependency("slopes-saves");
  FS.syncfs(true, function(error) {
    if (error) console.warn("slopes: saved games could not be loaded (" + error + "); starting fresh");
    removeRunDependency("slopes-saves");
  });
});
Module["arguments"] = ["--save-dir", SLOPES_DATA_DIR + "/saves"].concat(Module["slopesArguments"] || []);

// The game's diagnostics go to the console at their own level.
Module["printErr"] = function(text) {
  if (/^\[error\]|internal error/.test(text)) console.error(text);
  else console.warn(text);
};
