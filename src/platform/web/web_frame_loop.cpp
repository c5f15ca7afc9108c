// The browser's frame loop: requestAnimationFrame calls one frame at a time (through
// emscripten's main loop), and after each frame the saves it wrote go to IndexedDB.
#include <emscripten.h>

#include <cstdio>
#include <exception>
#include <functional>

#include "platform/engine/frame_loop.h"
#include "platform/engine/trace.h"
#include "platform/web/browser_storage.h"
#include "platform/web/canvas_presenter.h"
#include "platform/web/page_frames.h"

namespace web {

namespace {

struct Loop {
    std::function<bool()> frame;
    std::function<void()> finished;
    bool running = false;
    bool held = false;
    uint64_t frames = 0;
    int animationFramesPerFrame = 1;
};
Loop loop;

// The page says that the game stopped, and whether it failed (web/shell.html).
EM_JS(void, tellPageStopped, (int failed), {
    if (Module["slopesStopped"]) Module["slopesStopped"](failed);
});

void stop(bool failed) {
    loop.running = false;
    emscripten_cancel_main_loop();
    if (!failed) loop.finished();
    commitStorage();
    tellPageStopped(failed ? 1 : 0);
}

void tick(void*) {
    if (!loop.running) return;
    try {
        bool more = loop.frame();
        ++loop.frames;
        commitStorage();
        if (!more) stop(false);
    } catch (const std::exception& e) {
        // As on the desktop: said once, then the game is over (and the page says so).
        std::fprintf(stderr, "slopes: internal error: %s\n", e.what());
        stop(true);
    } catch (...) {
        std::fprintf(stderr, "slopes: internal error\n");
        stop(true);
    }
}

void applyFrameRate() {
    if (loop.running) emscripten_set_main_loop_timing(EM_TIMING_RAF, loop.animationFramesPerFrame);
}

}  // namespace

void runFrameNow() { tick(nullptr); }

void setFrameRate(int perSecond) {
    constexpr int kDisplayRate = 60;
    loop.animationFramesPerFrame = perSecond <= 0 || perSecond >= kDisplayRate ? 1 : (kDisplayRate + perSecond / 2) / perSecond;
    applyFrameRate();  // or when the loop starts
}

uint64_t frameCount() { return loop.frames; }

void holdFrames(bool held) {
    if (held == loop.held) return;
    loop.held = held;
    if (!loop.running) return;
    if (held)
        emscripten_pause_main_loop();
    else
        emscripten_resume_main_loop();
}

}  // namespace web

namespace engine {

bool runFrames(std::function<bool()> frame, std::function<void()> finished) {
    web::loop.frame = std::move(frame);
    web::loop.finished = std::move(finished);
    web::loop.running = true;
    // 0 frames per second: one frame per requestAnimationFrame. Not an endless loop here:
    // the caller returns, and main with it, while the page keeps the program alive.
    emscripten_set_main_loop_arg(&web::tick, nullptr, 0, EM_FALSE);
    web::applyFrameRate();
    if (web::loop.held) emscripten_pause_main_loop();
    return false;
}

}  // namespace engine

// For the page's script (web/shell.html, the browser tests).
extern "C" {

EMSCRIPTEN_KEEPALIVE double slopes_frame_count() { return static_cast<double>(web::frameCount()); }

EMSCRIPTEN_KEEPALIVE void slopes_back() { web::pageBack(); }

// Writes out what the trace holds so far (the page reads the file with FS.readFile).
EMSCRIPTEN_KEEPALIVE void slopes_flush_trace() { engine::trace::flush(); }

}
