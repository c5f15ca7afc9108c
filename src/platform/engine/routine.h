// Routines: work that waits across frames, written as coroutines.
//
//   Routine countdown(Foo* self) {
//       co_await WaitSeconds{2.0f};      // scaled game time: frozen while paused
//       co_await WaitUnscaledSeconds{1}; // real time
//       co_await WaitFrame{};            // the next frame
//       co_await WaitEndOfFrame{};       // after late update, before destruction
//       co_await otherRoutine();         // runs a child routine to its end
//   }
//
// Coroutine frames come from a recycling block allocator so that routines started
// during play do not touch the heap once warmed up.
#pragma once

#include <coroutine>
#include <cstddef>
#include <cstdint>
#include <exception>
#include <memory>
#include <vector>

namespace engine {

class Component;
struct Time;
using RoutineId = uint32_t;  // 0 means none

struct WaitFrame {};
struct WaitEndOfFrame {};
struct WaitSeconds { float seconds = 0; };
struct WaitUnscaledSeconds { float seconds = 0; };

enum class WaitKind : uint8_t { None, Frame, EndOfFrame, Seconds, UnscaledSeconds };

// Recycles coroutine frames by size class.
void* routineFrameAlloc(std::size_t size);
void routineFrameFree(void* p, std::size_t size);

struct RoutineState {
    std::coroutine_handle<> leaf;  // innermost suspended coroutine of the chain
    const Time* clock = nullptr;   // the owning world's time
    WaitKind wait = WaitKind::None;
    double until = 0;
    int64_t setFrame = 0;
    bool done = false;
    bool endOfFrameDue = false;    // waiting for the end of frame when that pass began
};

// Records a wait in the running chain's state; defined in routine.cpp.
void routineBeginWait(RoutineState* state, WaitKind kind, float seconds);

class [[nodiscard]] Routine {
public:
    struct promise_type;
    using Handle = std::coroutine_handle<promise_type>;

    struct WaitAwaiter {
        WaitKind kind;
        float seconds;
        bool await_ready() const noexcept { return false; }
        void await_suspend(Handle h) noexcept {
            RoutineState* s = h.promise().state;
            s->leaf = h;
            routineBeginWait(s, kind, seconds);
        }
        void await_resume() const noexcept {}
    };

    struct ChildAwaiter {
        Handle child;
        bool await_ready() const noexcept { return !child || child.done(); }
        std::coroutine_handle<> await_suspend(Handle parent) noexcept {
            child.promise().state = parent.promise().state;
            child.promise().continuation = parent;
            return child;
        }
        void await_resume() const noexcept {}
    };

    struct FinalAwaiter {
        bool await_ready() const noexcept { return false; }
        std::coroutine_handle<> await_suspend(Handle h) noexcept {
            auto& p = h.promise();
            if (p.continuation) {
                if (p.state) p.state->leaf = p.continuation;
                return p.continuation;
            }
            if (p.state) p.state->done = true;
            return std::noop_coroutine();
        }
        void await_resume() const noexcept {}
    };

    struct promise_type {
        RoutineState* state = nullptr;
        std::coroutine_handle<> continuation;

        static void* operator new(std::size_t size) { return routineFrameAlloc(size); }
        static void operator delete(void* p, std::size_t size) { routineFrameFree(p, size); }

        Routine get_return_object() { return Routine(Handle::from_promise(*this)); }
        std::suspend_always initial_suspend() noexcept { return {}; }
        FinalAwaiter final_suspend() noexcept { return {}; }
        void return_void() noexcept {}
        void unhandled_exception() noexcept { std::terminate(); }

        WaitAwaiter await_transform(WaitFrame) noexcept { return {WaitKind::Frame, 0}; }
        WaitAwaiter await_transform(WaitEndOfFrame) noexcept { return {WaitKind::EndOfFrame, 0}; }
        WaitAwaiter await_transform(WaitSeconds w) noexcept { return {WaitKind::Seconds, w.seconds}; }
        WaitAwaiter await_transform(WaitUnscaledSeconds w) noexcept { return {WaitKind::UnscaledSeconds, w.seconds}; }
        ChildAwaiter await_transform(Routine&& child) noexcept { return {child.handle_}; }
        ChildAwaiter await_transform(Routine& child) noexcept { return {child.handle_}; }
    };

    Routine() = default;
    explicit Routine(Handle h) : handle_(h) {}
    Routine(Routine&& o) noexcept : handle_(o.handle_) { o.handle_ = {}; }
    Routine& operator=(Routine&& o) noexcept {
        if (this != &o) {
            reset();
            handle_ = o.handle_;
            o.handle_ = {};
        }
        return *this;
    }
    Routine(const Routine&) = delete;
    Routine& operator=(const Routine&) = delete;
    ~Routine() { reset(); }

    bool valid() const { return static_cast<bool>(handle_); }
    Handle handle() const { return handle_; }
    void reset() {
        if (handle_) handle_.destroy();
        handle_ = {};
    }

private:
    Handle handle_;
};

// Runs every routine of the world; owned by World.
class RoutineScheduler {
public:
    RoutineScheduler() = default;
    RoutineScheduler(const RoutineScheduler&) = delete;
    RoutineScheduler& operator=(const RoutineScheduler&) = delete;
    ~RoutineScheduler();

    // The time waits are measured against (World sets its own).
    void setClock(const Time* clock) { clock_ = clock; }

    RoutineId start(Component* owner, Routine routine);
    void stop(RoutineId id);
    void stopOwnedBy(const Component* owner);
    void stopAll();
    bool isRunning(RoutineId id) const;
    size_t runningCount() const;

    // Called by the frame loop.
    void resumeDue(int64_t frame, double time, double unscaledTime);
    void resumeEndOfFrame(int64_t frame);

private:
    struct Entry {
        Routine root;
        Component* owner = nullptr;
        RoutineState state;
        RoutineId id = 0;
        bool live = false;
        bool running = false;
        bool stopRequested = false;
    };
    void resume(Entry& e);
    void finish(Entry& e);

    std::vector<std::unique_ptr<Entry>> entries_;
    std::vector<Entry*> free_;
    const Time* clock_ = nullptr;
    RoutineId nextId_ = 1;
};

}  // namespace engine
