// Runs before the game starts (linked in with --pre-js).
//
// Saves: the folder holding the save records and the preference file is an IDBFS mount,
// loaded from IndexedDB before main() runs. Whatever writes there (every save path the
// game has) marks the saves changed, and the frame loop then commits them to IndexedDB
// (src/platform/web/browser_storage.cpp).
var SLOPES_DATA_DIR = "/slopes-data";
Module["preRun"] = Module["preRun"] || [];
Module["preRun"].push(function() {
  FS.mkdirTree(SLOPES_DATA_DIR);
  FS.mount(IDBFS, {}, SLOPES_DATA_DIR);
  var inData = function(path) {
    if (typeof path !== "string") return false;
    path = PATH_FS.resolve(path);
    return path === SLOPES_DATA_DIR || path.indexOf(SLOPES_DATA_DIR + "/") === 0;
  };
  var changed = function() { Module["slopesSavesChanged"] = true; };
  var watch = function(name, touches) {
    var original = FS[name];
    FS[name] = function() {
      var result = original.apply(this, arguments);
      if (touches.apply(null, arguments)) changed();
      return result;
    };
  };
  watch("close", function(stream) { return stream && (stream.flags & 3) !== 0 && inData(stream.path); });
  watch("rename", function(from, to) { return inData(from) || inData(to); });
  watch("unlink", inData);
  watch("rmdir", inData);
  addRunDependency("slopes-saves");
  FS.syncfs(true, function(error) {
    if (error) console.warn("slopes: saved games could not be loaded (" + error + "); starting fresh");
    Module["slopesSavesChanged"] = false;  // loading them wrote nothing new
    removeRunDependency("slopes-saves");
  });
});
Module["arguments"] = ["--save-dir", SLOPES_DATA_DIR + "/saves"].concat(Module["slopesArguments"] || []);

// The game's diagnostics go to the console at their own level.
Module["printErr"] = function(text) {
  if (/^\[error\]|internal error/.test(text)) console.error(text);
  else console.warn(text);
};
