#include "platform/web/browser_storage.h"

#include <emscripten.h>

namespace web {

namespace {

EM_JS(void, startCommit, (), {
    var saves = Module["slopesSaves"];
    if (saves) saves.commit();
});

EM_JS(int, storageBusy, (), {
    var saves = Module["slopesSaves"];
    return saves && saves.busy() ? 1 : 0;
});

}  // namespace

void commitStorage() { startCommit(); }

}  // namespace web

extern "C" {

// For the page's script: 1 while written records have not all reached IndexedDB (also
// while the browser refuses them). Module.slopesSaves.state says whether saves are
// stored at all.
EMSCRIPTEN_KEEPALIVE int slopes_storage_busy() { return web::storageBusy(); }

}
