// Saves in the browser. The save folder lives in memory and is loaded from IndexedDB
// before the game starts; whatever the game writes there (through the usual atomic path:
// temporary file, rename) is committed to IndexedDB record by record after the frame
// that wrote it, in one transaction, so a tab closed halfway keeps either the old or the
// new records (web/pre.js does the storing). Without IndexedDB, or when the browser
// refuses to store, the game plays on from memory and the page tells the player.
#pragma once

namespace web {

// Starts a commit when anything was written since the last one and none is running; a
// change made while one runs is committed when it is done.
void commitStorage();

}  // namespace web
