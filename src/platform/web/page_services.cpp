/*
 * Passes the game's screen and vibration requests through EM_JS glue to the browser; the wake
 * lock's state lives on Module, where the visibility listener can renew it without calling C++.
 */
#include "platform/web/page_services.h"

#include <emscripten.h>

#include "platform/engine/trace.h"

namespace web {

namespace {

// Module.slopesWakeLock: {wanted, sentinel}; the page's tests read it.
EM_JS(void, setWakeLock, (int on), {
    var lock = Module["slopesWakeLock"];
    if (!lock) {
        lock = Module["slopesWakeLock"] = {wanted : false, sentinel : null, asking : false};
        document.addEventListener("visibilitychange", function() {
            if (!document.hidden && lock.wanted) lock.take();
        });
        lock.take = function() {
            // The request is asynchronous: asking stops a second one from starting before the
            // first has settled.
            if (lock.sentinel || lock.asking || !navigator.wakeLock || document.hidden) return;
            lock.asking = true;
            navigator.wakeLock.request("screen").then(function(sentinel) {
                lock.asking = false;
                // keepScreenOn(false) can arrive while the request is pending, with no sentinel to
                // release yet, so the late lock is let go here.
                if (!lock.wanted) {
                    sentinel.release().catch(function() {});
                    return;
                }
                lock.sentinel = sentinel;
                sentinel.addEventListener("release", function() {
                    // An older sentinel's release event must not clear a newer one.
                    if (lock.sentinel === sentinel) lock.sentinel = null;
                });
            }).catch(function() { lock.asking = false; });
        };
    }
    lock.wanted = !!on;
    if (lock.wanted) {
        lock.take();
    } else if (lock.sentinel) {
        var sentinel = lock.sentinel;
        lock.sentinel = null;
        sentinel.release().catch(function() {});
    }
});

EM_JS(void, vibrate, (int milliseconds), {
    if (navigator.vibrate) try { navigator.vibrate(milliseconds); } catch (e) {}
});

bool screenOn = false;

}  // namespace

void keepScreenOn(bool on) {
    // Only changes get through; a first call with false does nothing.
    if (on == screenOn) return;
    screenOn = on;
    engine::trace::event("keepScreenOn", {{"on", on}});
    setWakeLock(on ? 1 : 0);
}

void buzz(int milliseconds) {
    // Traced even where the browser cannot vibrate.
    engine::trace::event("buzz", {{"ms", milliseconds}});
    vibrate(milliseconds);
}

}  // namespace web
