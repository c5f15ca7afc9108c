#include "counting_new.h"

#include <algorithm>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <cxxabi.h>
#include <dlfcn.h>
#include <execinfo.h>
#include <new>

namespace {
size_t g_allocations = 0;
bool g_tracing = false;
int g_traceLimit = 0;
int g_traced = 0;

// Allocations counted by every function on their call stack (inclusive, as a profile
// counts), in fixed tables: counting must not allocate.
constexpr int kSiteDepth = 40;
constexpr int kSites = 1 << 14;
struct Site {
    const void* function = nullptr;
    long count = 0;
    const void* sample = nullptr;  // one return address inside it
};
Site g_sites[kSites];
bool g_countingSites = false;
long g_unplacedSites = 0;
long g_countedAllocations = 0;

void countFunction(const void* function, const void* sample) {
    const uint64_t h = (reinterpret_cast<uintptr_t>(function) >> 4) * 11400714819323198485ull;
    for (int probe = 0; probe < kSites; ++probe) {
        Site& s = g_sites[(h + static_cast<uint64_t>(probe)) % kSites];
        if (s.function == function) {
            ++s.count;
            return;
        }
        if (!s.function) {
            s.function = function;
            s.count = 1;
            s.sample = sample;
            return;
        }
    }
    ++g_unplacedSites;
}

// Stacks held back until the caller says whether to keep them (a frame's allocations,
// kept or dropped once the frame is known to be a screen change or not).
constexpr int kHeld = 4096;
bool g_holding = false;
int g_heldCount = 0;
int g_heldDepth[kHeld];
void* g_held[kHeld][kSiteDepth];

void foldStack(void* const* frames, int n) {
    ++g_countedAllocations;
    const void* seen[kSiteDepth];
    int distinct = 0;
    for (int i = 2; i < n; ++i) {  // leave out this file's frames
        Dl_info info{};
        const void* fn = dladdr(frames[i], &info) && info.dli_saddr ? info.dli_saddr : frames[i];
        bool again = false;
        for (int k = 0; k < distinct && !again; ++k) again = seen[k] == fn;
        if (again) continue;  // recursion counts once
        seen[distinct++] = fn;
        countFunction(fn, frames[i]);
    }
}

void countSite() {
    g_countingSites = false;  // backtrace may allocate
    if (g_holding) {
        if (g_heldCount < kHeld) {
            g_heldDepth[g_heldCount] = backtrace(g_held[g_heldCount], kSiteDepth);
            ++g_heldCount;
        }
    } else {
        void* frames[kSiteDepth];
        foldStack(frames, backtrace(frames, kSiteDepth));
    }
    g_countingSites = true;
}

void noteAllocation() {
    ++g_allocations;
    if (g_countingSites) countSite();
    if (!g_tracing || g_traced >= g_traceLimit) return;
    g_tracing = false;  // backtrace may allocate
    ++g_traced;
    void* frames[40];
    const int n = backtrace(frames, 40);
    std::fprintf(stderr, "allocation %d:\n", g_traced);
    backtrace_symbols_fd(frames, n, 2);
    g_tracing = true;
}
}  // namespace

namespace benchsupport {
size_t allocations() { return g_allocations; }

void traceAllocations(bool on, int limit) {
    if (on && !g_tracing) {
        void* warm[4];
        backtrace(warm, 4);  // its first call loads what it needs
    }
    g_traceLimit = limit;
    g_tracing = on;
}

void countAllocationSites(bool on) {
    if (on && !g_countingSites) {
        void* warm[4];
        backtrace(warm, 4);
    }
    g_countingSites = on;
}

void holdAllocationSites(bool on) { g_holding = on; }

void releaseHeldSites(bool keep) {
    const bool was = g_countingSites;
    g_countingSites = false;
    if (keep)
        for (int i = 0; i < g_heldCount; ++i) foldStack(g_held[i], g_heldDepth[i]);
    g_heldCount = 0;
    g_countingSites = was;
}

void printAllocationSites(int top) {
    const bool was = g_countingSites;
    g_countingSites = false;
    static int order[kSites];
    int used = 0;
    for (int i = 0; i < kSites; ++i)
        if (g_sites[i].function) order[used++] = i;
    std::sort(order, order + used, [](int a, int b) { return g_sites[a].count > g_sites[b].count; });
    std::fprintf(stderr, "allocations: %ld, by the functions on their stacks (inclusive)%s\n", g_countedAllocations,
                 g_unplacedSites ? " (the table was full: some left out)" : "");
    for (int k = 0; k < std::min(top, used); ++k) {
        const Site& s = g_sites[order[k]];
        Dl_info info{};
        const char* name = dladdr(s.sample, &info) && info.dli_sname ? info.dli_sname : nullptr;
        int status = 1;
        char* plain = name ? abi::__cxa_demangle(name, nullptr, nullptr, &status) : nullptr;
        const uintptr_t offset = info.dli_fbase ? reinterpret_cast<uintptr_t>(s.sample) - reinterpret_cast<uintptr_t>(info.dli_fbase) : 0;
        std::fprintf(stderr, "%8ld  %.160s  [+0x%lx]\n", s.count, plain ? plain : name ? name : "?",
                     static_cast<unsigned long>(offset));
        std::free(plain);
    }
    for (Site& s : g_sites) s = Site{};
    g_countedAllocations = 0;
    g_unplacedSites = 0;
    g_countingSites = was;
}
}  // namespace benchsupport

void* operator new(std::size_t size) {
    noteAllocation();
    if (void* p = std::malloc(size ? size : 1)) return p;
    throw std::bad_alloc();
}
void* operator new[](std::size_t size) { return operator new(size); }
void* operator new(std::size_t size, const std::nothrow_t&) noexcept {
    noteAllocation();
    return std::malloc(size ? size : 1);
}
void* operator new[](std::size_t size, const std::nothrow_t& t) noexcept { return operator new(size, t); }
void* operator new(std::size_t size, std::align_val_t align) {
    noteAllocation();
    std::size_t a = static_cast<std::size_t>(align);
    if (void* p = std::aligned_alloc(a, (size + a - 1) / a * a)) return p;
    throw std::bad_alloc();
}
void* operator new[](std::size_t size, std::align_val_t align) { return operator new(size, align); }
void operator delete(void* p) noexcept { std::free(p); }
void operator delete[](void* p) noexcept { std::free(p); }
void operator delete(void* p, std::size_t) noexcept { std::free(p); }
void operator delete[](void* p, std::size_t) noexcept { std::free(p); }
void operator delete(void* p, std::align_val_t) noexcept { std::free(p); }
void operator delete[](void* p, std::align_val_t) noexcept { std::free(p); }
void operator delete(void* p, std::size_t, std::align_val_t) noexcept { std::free(p); }
void operator delete[](void* p, std::size_t, std::align_val_t) noexcept { std::free(p); }
