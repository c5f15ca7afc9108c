/*
 * Replaces the global operator new and delete so that benches can count heap allocations and trace
 * where they come from. Each counted new goes through noteAllocation, which raises the total and,
 * when asked, prints the stack or passes it to countSite. That folds the stack into fixed tables
 * at once, or holds it until releaseHeldSites keeps or drops it. Taking and naming stacks may
 * itself allocate, so flags are switched off around that work. Only the total is atomic; flags and
 * tables are plain globals, meant for stretches where one thread allocates.
 */
#include "counting_new.h"

#include <algorithm>
#include <atomic>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <cxxabi.h>
#include <dlfcn.h>
#include <execinfo.h>
#include <new>
#include <string>
#include <unistd.h>
#include <vector>

namespace {
// Atomic: start-up allocates on more than one thread.
std::atomic<size_t> g_allocations{0};
bool g_tracing = false;
int g_traceLimit = 0;
int g_traced = 0;

// Allocations counted by every function on their call stack (inclusive, as a profile
// counts), in fixed tables: counting must not allocate.
constexpr int kSiteDepth = 40;
constexpr int kSites = 1 << 14;
struct Site {
    // Null marks a free slot. Entries are never removed singly, so a search may stop at the first
    // free one.
    const void* function = nullptr;
    long count = 0;
    const void* sample = nullptr;  // one return address inside it
};
Site g_sites[kSites];
bool g_countingSites = false;
long g_unplacedSites = 0;
long g_countedAllocations = 0;

// Finds the function's slot by linear probing: it starts at the hash and walks on, from slot 16383
// round to 0, until it meets the function or a free slot. With the table full, a new function only
// raises g_unplacedSites.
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

// Every kept stack, so that where each allocation came from can be named at the end
// (addr2line sees static and inlined functions, which dladdr does not).
constexpr int kKept = 1 << 14;
int g_keptCount = 0;
long g_unkeptStacks = 0;
// A byte is enough, as a stack holds at most kSiteDepth (40) addresses.
unsigned char g_keptDepth[kKept];
void* g_kept[kKept][kSiteDepth];

// Copies the stack into the next free row. Once all 16384 are used, further stacks are only
// counted, and printAllocationOrigins says so.
void keepStack(void* const* frames, int n) {
    if (g_keptCount >= kKept) {
        ++g_unkeptStacks;
        return;
    }
    g_keptDepth[g_keptCount] = static_cast<unsigned char>(n);
    std::memcpy(g_kept[g_keptCount], frames, sizeof(void*) * static_cast<size_t>(n));
    ++g_keptCount;
}

// Records one allocation twice over: the whole stack for printAllocationOrigins, and one count for
// each distinct function on it for printAllocationSites. A stack of f, g, f adds 1 to f and 1 to
// g.
void foldStack(void* const* frames, int n) {
    ++g_countedAllocations;
    keepStack(frames, n);
    const void* seen[kSiteDepth];
    int distinct = 0;
    for (int i = 2; i < n; ++i) {  // leave out this file's frames
        Dl_info info{};
        // The symbol's start address is the key, so calls from different places in one function
        // share an entry. Without a symbol the return address stands for itself.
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
        // Once kHeld stacks wait, later ones are left out until releaseHeldSites empties the list.
        if (g_heldCount < kHeld) {
            g_heldDepth[g_heldCount] = backtrace(g_held[g_heldCount], kSiteDepth);
            ++g_heldCount;
        }
    } else {
        void* frames[kSiteDepth];
        foldStack(frames, backtrace(frames, kSiteDepth));
    }
    // Set straight back to true, because noteAllocation calls this only while the flag is on.
    g_countingSites = true;
}

void noteAllocation() {
    // Relaxed order is enough: the number is read on its own and no other data depends on it.
    g_allocations.fetch_add(1, std::memory_order_relaxed);
    if (g_countingSites) countSite();
    if (!g_tracing || g_traced >= g_traceLimit) return;
    g_tracing = false;  // backtrace may allocate
    ++g_traced;
    void* frames[40];
    const int n = backtrace(frames, 40);
    std::fprintf(stderr, "allocation %d:\n", g_traced);
    // Writes straight to descriptor 2 without calling malloc, and stderr is unbuffered, so the
    // heading above comes out first.
    backtrace_symbols_fd(frames, n, 2);
    g_tracing = true;
}
}  // namespace

namespace benchsupport {
size_t allocations() { return g_allocations.load(std::memory_order_relaxed); }

// g_traced is not reset here, so the limit holds for the whole process: switched on around each
// frame with a limit of 20, it prints 20 stacks in all, not 20 a frame.
void traceAllocations(bool on, int limit) {
    if (on && !g_tracing) {
        void* warm[4];
        backtrace(warm, 4);  // its first call loads what it needs
    }
    g_traceLimit = limit;
    g_tracing = on;
}

void countAllocationSites(bool on) {
    // As in traceAllocations, the first backtrace runs before the flag goes up, so that its own
    // loading is not recorded as a site.
    if (on && !g_countingSites) {
        void* warm[4];
        backtrace(warm, 4);
    }
    g_countingSites = on;
}

void holdAllocationSites(bool on) { g_holding = on; }

// Folds the held stacks into the tables or forgets them, then empties the list either way. Dropped
// ones never reach g_countedAllocations, though allocations() has counted them. Holding itself
// stays as it was.
void releaseHeldSites(bool keep) {
    const bool was = g_countingSites;
    g_countingSites = false;
    if (keep)
        for (int i = 0; i < g_heldCount; ++i) foldStack(g_held[i], g_heldDepth[i]);
    g_heldCount = 0;
    g_countingSites = was;
}

namespace {
// Storage that does not go through the counted operator new.
template <class T>
struct MallocAllocator {
    using value_type = T;
    MallocAllocator() = default;
    // Containers convert the allocator to their own inner types, which needs this constructor.
    template <class U>
    MallocAllocator(const MallocAllocator<U>&) {}
    T* allocate(size_t n) { return static_cast<T*>(std::malloc(n * sizeof(T))); }
    void deallocate(T* p, size_t) { std::free(p); }
    // It has no state, so memory from one instance can be freed through another.
    bool operator==(const MallocAllocator&) const { return true; }
};
template <class T>
using Vec = std::vector<T, MallocAllocator<T>>;
using Str = std::basic_string<char, std::char_traits<char>, MallocAllocator<char>>;

// One place a return address stands for: the function and its source line, inlined
// ones first.
struct Place {
    Str function, line;
};

// "ns::Class::f" out of "void ns::Class::f<T>(int) const".
Str qualified(const Str& full) {
    // These names contain a space and would be cut to "new" or "delete" below, which library would
    // not recognise.
    if (full.rfind("operator new", 0) == 0 || full.rfind("operator delete", 0) == 0) return full;
    Str name = full;
    // Its opening bracket would otherwise pass for the start of the parameter list.
    for (size_t at = name.find("(anonymous namespace)"); at != Str::npos; at = name.find("(anonymous namespace)"))
        name.replace(at, 21, "{anon}");
    // Only spaces and brackets outside <> count: the last such space before the parameters ends
    // the return type. "void f<unsigned int>(int)" gives "f<unsigned int>".
    int depth = 0;
    size_t open = name.size(), from = 0;
    for (size_t i = 0; i < name.size(); ++i) {
        const char c = name[i];
        if (c == '<') ++depth;
        else if (c == '>') --depth;
        else if (c == '(' && depth == 0) {
            open = i;
            break;
        } else if (c == ' ' && depth == 0) from = i + 1;
    }
    return name.substr(from, open - from);
}

// Tells the frames to step over on the way to game code. The {anon} entries rely on the spelling
// made by qualified, so the two must change together.
bool library(const Str& q) {
    static const char* const kPrefixes[] = {"std::", "__gnu_cxx::", "operator new", "operator delete", "nlohmann::",
                                            "benchsupport::", "{anon}::noteAllocation",
                                            "{anon}::countSite", "__", "?"};
    for (const char* p : kPrefixes)
        if (q.rfind(p, 0) == 0) return true;
    return q.empty();
}

// Cuts the path down to its src, app or bench part, tried in that order, and drops a trailing
// note: "/w/src/a.cpp:12 (discriminator 3)" becomes "src/a.cpp:12".
Str shortLine(const Str& line) {
    const size_t at = line.find("/src/");
    const size_t app = line.find("/app/");
    const size_t bench = line.find("/bench/");
    size_t from = at != Str::npos ? at + 1 : app != Str::npos ? app + 1 : bench != Str::npos ? bench + 1 : 0;
    Str out = line.substr(from);
    const size_t paren = out.find(" (");
    return paren == Str::npos ? out : out.substr(0, paren);
}
}  // namespace

// Names the return addresses of the kept stacks, reduces each stack to its first three game
// functions, and prints equal ones as one row, largest count first. It shows g_countedAllocations,
// which printAllocationSites sets to zero, so it has to go first when both are wanted.
void printAllocationOrigins(int top) {
    const bool was = g_countingSites;
    g_countingSites = false;
    // Every distinct return address of the game's own binary, named in one addr2line call.
    Dl_info self{};
    dladdr(reinterpret_cast<void*>(&printAllocationOrigins), &self);
    Vec<const void*> addresses;
    for (int k = 0; k < g_keptCount; ++k)
        for (int i = 2; i < g_keptDepth[k]; ++i) addresses.push_back(g_kept[k][i]);
    // Sorted and without repeats, so places[i] belongs to addresses[i] and placesOf can use a
    // binary search.
    std::sort(addresses.begin(), addresses.end());
    addresses.erase(std::unique(addresses.begin(), addresses.end()), addresses.end());
    Vec<Vec<Place>> places(addresses.size());
    char inName[] = "/tmp/counting_new_XXXXXX";
    const int fd = mkstemp(inName);
    if (fd >= 0) {
        FILE* in = fdopen(fd, "w");
        // Writes one line for every address, even those of other libraries, because the answers
        // are matched to addresses by position alone.
        for (const void* a : addresses) {
            Dl_info info{};
            // A return address points past its call, so one byte is taken off to land inside it:
            // base 0x1000 and address 0x1250 give 0x24f.
            if (dladdr(a, &info) && info.dli_fbase == self.dli_fbase)
                std::fprintf(in, "0x%lx\n", static_cast<unsigned long>(reinterpret_cast<uintptr_t>(a) -
                                                                        reinterpret_cast<uintptr_t>(self.dli_fbase) - 1));
            else
                std::fprintf(in, "0x0\n");  // another library: named by dladdr below
        }
        std::fclose(in);
        char command[512];
        // The process id is spelled out because /proc/self would mean addr2line itself. -a prints
        // each address ahead of its answer, and -i adds the inlined callers.
        std::snprintf(command, sizeof command, "addr2line -a -f -C -i -e /proc/%d/exe < %s", static_cast<int>(getpid()),
                      inName);
        if (FILE* out = popen(command, "r")) {
            char buf[4096];
            long index = -1;
            Str function;
            bool wantFunction = true;
            while (std::fgets(buf, sizeof buf, out)) {
                Str line(buf);
                if (!line.empty() && line.back() == '\n') line.pop_back();
                // An address line opens the next entry. After it come pairs of lines, function
                // then source line, one pair for each inlined level.
                if (line.rfind("0x", 0) == 0) {
                    ++index;
                    wantFunction = true;
                    continue;
                }
                if (index < 0 || index >= static_cast<long>(places.size())) continue;
                if (wantFunction) function = line;
                else places[static_cast<size_t>(index)].push_back({qualified(function), shortLine(line)});
                wantFunction = !wantFunction;
            }
            pclose(out);
        }
        std::remove(inName);
    }
    for (size_t i = 0; i < addresses.size(); ++i) {
        if (!places[i].empty() && places[i][0].function != "??") continue;
        places[i].clear();
        Dl_info info{};
        const char* name = dladdr(addresses[i], &info) && info.dli_sname ? info.dli_sname : nullptr;
        int status = 1;
        char* plain = name ? abi::__cxa_demangle(name, nullptr, nullptr, &status) : nullptr;
        places[i].push_back({qualified(Str(plain ? plain : name ? name : "?")), Str()});
        // __cxa_demangle returns malloc memory, or null for a name that isn't mangled, and free
        // accepts both.
        std::free(plain);
    }
    auto placesOf = [&](const void* a) -> const Vec<Place>& {
        return places[static_cast<size_t>(std::lower_bound(addresses.begin(), addresses.end(), a) - addresses.begin())];
    };
    // Each allocation's first game function (with its line) and the game function that called it.
    struct Row {
        Str origin, line, caller, further;
        long count = 0;
    };
    Vec<Row> rows;
    for (int k = 0; k < g_keptCount; ++k) {
        const Place* found[3] = {nullptr, nullptr, nullptr};
        int n = 0;
        for (int i = 2; i < g_keptDepth[k] && n < 3; ++i)
            for (const Place& p : placesOf(g_kept[k][i])) {
                // Repeats of the function just found are passed over, so a recursion f, f, g reads
                // as f <- g.
                if (library(p.function) || (n > 0 && p.function == found[n - 1]->function)) continue;
                found[n++] = &p;
                if (n == 3) break;
            }
        Row row{found[0] ? found[0]->function : Str("?"), found[0] ? found[0]->line : Str(),
                found[1] ? found[1]->function : Str("-"), found[2] ? found[2]->function : Str("-"), 1};
        auto it = std::find_if(rows.begin(), rows.end(), [&](const Row& r) {
            return r.origin == row.origin && r.line == row.line && r.caller == row.caller && r.further == row.further;
        });
        if (it == rows.end()) rows.push_back(row);
        else ++it->count;
    }
    std::sort(rows.begin(), rows.end(), [](const Row& a, const Row& b) { return a.count > b.count; });
    std::fprintf(stderr, "allocations: %ld, by where they came from (the first game function, its line, <- its callers)%s\n",
                 g_countedAllocations, g_unkeptStacks ? " (some stacks were not kept)" : "");
    for (int k = 0; k < std::min(top, static_cast<int>(rows.size())); ++k) {
        const Row& r = rows[static_cast<size_t>(k)];
        std::fprintf(stderr, "%8ld  %-50.50s %-42.42s <- %-45.45s <- %.45s\n", r.count, r.origin.c_str(), r.line.c_str(),
                     r.caller.c_str(), r.further.c_str());
    }
    // The next call covers only stacks kept from here on.
    g_keptCount = 0;
    g_unkeptStacks = 0;
    g_countingSites = was;
}

// Prints the functions with the highest counts, then clears the table and the total. Counts are
// inclusive, so one allocation shows under several functions and the rows add up to more than the
// total.
void printAllocationSites(int top) {
    const bool was = g_countingSites;
    g_countingSites = false;
    // Slot numbers are sorted instead of the entries, and the array is static to keep its 64 KB
    // off the stack.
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
        // The distance from the library's load address, which stays the same wherever the library
        // is loaded. It is 0 when dladdr knows no library.
        const uintptr_t offset = info.dli_fbase ? reinterpret_cast<uintptr_t>(s.sample) - reinterpret_cast<uintptr_t>(info.dli_fbase) : 0;
        std::fprintf(stderr, "%8ld  %.160s  [+0x%lx]\n", s.count, plain ? plain : name ? name : "?",
                     static_cast<unsigned long>(offset));
        std::free(plain);
    }
    // Cleared as a whole, since freeing single slots would break the probing in countFunction.
    for (Site& s : g_sites) s = Site{};
    g_countedAllocations = 0;
    g_unplacedSites = 0;
    g_countingSites = was;
}
}  // namespace benchsupport

void* operator new(std::size_t size) {
    noteAllocation();
    // A request for 0 bytes asks for 1, as malloc(0) may return null and that would be taken for a
    // failure.
    if (void* p = std::malloc(size ? size : 1)) return p;
    throw std::bad_alloc();
}
// Forwards without counting, so an array is counted once, in the single form.
void* operator new[](std::size_t size) { return operator new(size); }
void* operator new(std::size_t size, const std::nothrow_t&) noexcept {
    noteAllocation();
    return std::malloc(size ? size : 1);
}
void* operator new[](std::size_t size, const std::nothrow_t& t) noexcept { return operator new(size, t); }
void* operator new(std::size_t size, std::align_val_t align) {
    noteAllocation();
    std::size_t a = static_cast<std::size_t>(align);
    // The size is rounded up to a multiple of the alignment, as aligned_alloc expects: 100 bytes
    // at 64 become 128.
    if (void* p = std::aligned_alloc(a, (size + a - 1) / a * a)) return p;
    throw std::bad_alloc();
}
void* operator new[](std::size_t size, std::align_val_t align) { return operator new(size, align); }
// Memory from malloc and aligned_alloc alike goes back through free, so every form of delete can
// do the same. Frees are not counted.
void operator delete(void* p) noexcept { std::free(p); }
void operator delete[](void* p) noexcept { std::free(p); }
void operator delete(void* p, std::size_t) noexcept { std::free(p); }
void operator delete[](void* p, std::size_t) noexcept { std::free(p); }
void operator delete(void* p, std::align_val_t) noexcept { std::free(p); }
void operator delete[](void* p, std::align_val_t) noexcept { std::free(p); }
void operator delete(void* p, std::size_t, std::align_val_t) noexcept { std::free(p); }
void operator delete[](void* p, std::size_t, std::align_val_t) noexcept { std::free(p); }
