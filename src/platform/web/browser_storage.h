// Saves in the browser. The page mounts the save folder's parent as IDBFS and loads it
// from IndexedDB before the game starts (web/pre.js). Files are written there through
// the usual atomic path (temporary file, rename), but reach IndexedDB only when the file
// system is synced: one transaction carries every change since the last sync, so a tab
// closed halfway keeps either the old or the new records.
#pragma once

namespace web {

// Starts a sync when anything was written since the last one and none is running; a
// change made while one runs is synced when it is done.
void commitStorage();

}  // namespace web
