#include "platform/engine/routine.h"

#include <algorithm>
#include <new>

#include "platform/engine/world.h"

namespace engine {

namespace {
// Free lists of frames by 64-byte size class; larger frames go to the heap.
constexpr std::size_t kClass = 64;
constexpr std::size_t kClasses = 64;  // up to 4 KiB
struct FreeBlock {
    FreeBlock* next;
};
FreeBlock* freeLists[kClasses] = {};

std::size_t classOf(std::size_t size) { return (size + kClass - 1) / kClass; }
constexpr double kWaitSlackSeconds = 1e-5;
}  // namespace

void* routineFrameAlloc(std::size_t size) {
    std::size_t c = classOf(size);
    if (c >= kClasses) return ::operator new(size);
    if (FreeBlock* b = freeLists[c]) {
        freeLists[c] = b->next;
        return b;
    }
    return ::operator new(c * kClass);
}

void routineFrameFree(void* p, std::size_t size) {
    std::size_t c = classOf(size);
    if (c >= kClasses) {
        ::operator delete(p);
        return;
    }
    auto* b = static_cast<FreeBlock*>(p);
    b->next = freeLists[c];
    freeLists[c] = b;
}

void routineBeginWait(RoutineState* state, WaitKind kind, float seconds) {
    const Time& t = state->clock ? *state->clock : World::get().time();
    state->wait = kind;
    state->setFrame = t.frameCount;
    if (kind == WaitKind::Seconds)
        state->until = t.time + seconds;
    else if (kind == WaitKind::UnscaledSeconds)
        state->until = t.unscaledTime + seconds;
}

RoutineScheduler::~RoutineScheduler() { stopAll(); }

RoutineId RoutineScheduler::start(Component* owner, Routine routine) {
    if (!routine.valid()) return 0;
    Entry* e;
    if (!free_.empty()) {
        e = free_.back();
        free_.pop_back();
    } else {
        entries_.push_back(std::make_unique<Entry>());
        e = entries_.back().get();
    }
    e->root = std::move(routine);
    e->owner = owner;
    e->state = RoutineState{};
    e->state.clock = clock_;
    e->state.leaf = e->root.handle();
    e->root.handle().promise().state = &e->state;
    e->id = nextId_++;
    if (nextId_ == 0) nextId_ = 1;
    e->live = true;
    e->stopRequested = false;
    RoutineId id = e->id;
    resume(*e);
    return id;
}

void RoutineScheduler::resume(Entry& e) {
    e.running = true;
    e.state.wait = WaitKind::None;
    e.state.leaf.resume();
    e.running = false;
    if (e.state.done || e.stopRequested) finish(e);
}

void RoutineScheduler::finish(Entry& e) {
    if (!e.live) return;
    e.live = false;
    e.root.reset();
    e.owner = nullptr;
    free_.push_back(&e);
}

void RoutineScheduler::stop(RoutineId id) {
    if (id == 0) return;
    for (auto& e : entries_)
        if (e->live && e->id == id) {
            if (e->running)
                e->stopRequested = true;
            else
                finish(*e);
            return;
        }
}

void RoutineScheduler::stopOwnedBy(const Component* owner) {
    for (auto& e : entries_)
        if (e->live && e->owner == owner) {
            if (e->running)
                e->stopRequested = true;
            else
                finish(*e);
        }
}

void RoutineScheduler::stopAll() {
    for (auto& e : entries_)
        if (e->live) {
            if (e->running)
                e->stopRequested = true;
            else
                finish(*e);
        }
}

bool RoutineScheduler::isRunning(RoutineId id) const {
    if (id == 0) return false;
    for (auto& e : entries_)
        if (e->live && e->id == id && !e->stopRequested) return true;
    return false;
}

size_t RoutineScheduler::runningCount() const {
    return static_cast<size_t>(std::count_if(entries_.begin(), entries_.end(),
                                             [](const auto& e) { return e->live && !e->stopRequested; }));
}

void RoutineScheduler::resumeDue(int64_t frame, double time, double unscaledTime) {
    // Entries started during this pass sit at the end or in reused slots; their wait was
    // set in this frame, so the setFrame check skips them.
    for (size_t i = 0; i < entries_.size(); ++i) {
        Entry& e = *entries_[i];
        if (!e.live || e.running || e.stopRequested) continue;
        if (e.state.setFrame >= frame) continue;
        bool due = false;
        switch (e.state.wait) {
            case WaitKind::Frame: due = true; break;
            // A hair of slack: 0.3 s waited at 0.1 s a frame is due on the third frame even
            // though three float steps add up to a little less than the float 0.3.
            case WaitKind::Seconds: due = time + kWaitSlackSeconds >= e.state.until; break;
            case WaitKind::UnscaledSeconds: due = unscaledTime + kWaitSlackSeconds >= e.state.until; break;
            case WaitKind::EndOfFrame:
            case WaitKind::None: break;
        }
        if (due) resume(e);
    }
}

void RoutineScheduler::resumeEndOfFrame(int64_t frame) {
    (void)frame;
    // Only routines already waiting when the pass begins resume now; one that starts
    // waiting for the end of frame during the pass (a new routine, or one resumed here
    // that waits again) waits for the next frame's end, wherever its entry sits.
    for (auto& e : entries_)
        e->state.endOfFrameDue = e->live && !e->stopRequested && e->state.wait == WaitKind::EndOfFrame;
    for (size_t i = 0; i < entries_.size(); ++i) {
        Entry& e = *entries_[i];
        if (!e.state.endOfFrameDue) continue;
        e.state.endOfFrameDue = false;
        if (!e.live || e.running || e.stopRequested || e.state.wait != WaitKind::EndOfFrame) continue;
        resume(e);
    }
}

}  // namespace engine
