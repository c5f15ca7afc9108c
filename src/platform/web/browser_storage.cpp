#include "platform/web/browser_storage.h"

#include <emscripten.h>

#include "platform/engine/log.h"

namespace web {

namespace {

bool syncing = false;

// True once since the last call when a file under the saves' mount was written, renamed
// or deleted (web/pre.js watches the file system for it).
EM_JS(int, takeSavesChanged, (), {
    var changed = Module["slopesSavesChanged"];
    Module["slopesSavesChanged"] = false;
    return changed ? 1 : 0;
});

EM_JS(int, savesChangePending, (), { return Module["slopesSavesChanged"] ? 1 : 0; });

EM_JS(void, startSync, (), {
    FS.syncfs(false, function(error) { Module["_slopes_storage_synced"](error ? 0 : 1); });
});

}  // namespace

void commitStorage() {
    if (syncing || !takeSavesChanged()) return;
    syncing = true;
    startSync();
}

}  // namespace web

extern "C" {

EMSCRIPTEN_KEEPALIVE void slopes_storage_synced(int ok) {
    web::syncing = false;
    if (!ok) engine::log::warning("saves: the browser's storage refused them; trying again with the next change");
    web::commitStorage();
}

// For the page's script: 1 while written records have not all reached IndexedDB.
EMSCRIPTEN_KEEPALIVE int slopes_storage_busy() { return web::syncing || web::savesChangePending() ? 1 : 0; }

}
