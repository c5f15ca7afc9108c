#include "platform/web/browser_storage.h"

#include <emscripten.h>

#include <cstdint>

#include "platform/engine/files.h"
#include "platform/engine/log.h"

namespace web {

namespace {

uint64_t committedChanges = 0;
bool syncing = false;

}  // namespace

void commitStorage() {
    uint64_t changes = engine::storageChangeCount();
    if (syncing || changes == committedChanges) return;
    syncing = true;
    committedChanges = changes;
    EM_ASM({
        FS.syncfs(false, function(error) { Module["_slopes_storage_synced"](error ? 0 : 1); });
    });
}

}  // namespace web

extern "C" EMSCRIPTEN_KEEPALIVE void slopes_storage_synced(int ok) {
    web::syncing = false;
    if (!ok) engine::log::warning("saves: the browser's storage refused a sync; retrying with the next change");
    web::commitStorage();
}
