// Kept in a file of its own so no caller sees the replaced allocation functions inline.
#include "alloc_counter.h"

#include <atomic>
#include <cstdlib>
#include <new>

namespace {
std::atomic<long> allocations{0};
}

namespace testsupport {
long allocationCount() { return allocations.load(std::memory_order_relaxed); }

long countAllocations(const std::function<void()>& fn) {
    long before = allocationCount();
    fn();
    return allocationCount() - before;
}
}  // namespace testsupport

#if defined(__SANITIZE_ADDRESS__)
// The address sanitizer owns the allocator: count through its hook instead of replacing
// operator new (libraries pairing their own new with free would trip it).
extern "C" int __sanitizer_install_malloc_and_free_hooks(void (*onMalloc)(const volatile void*, size_t),
                                                         void (*onFree)(const volatile void*));

namespace {
void onAllocate(const volatile void*, size_t) { allocations.fetch_add(1, std::memory_order_relaxed); }
void onFree(const volatile void*) {}
const int hooksInstalled = __sanitizer_install_malloc_and_free_hooks(onAllocate, onFree);
}  // namespace

#else

namespace {
void* allocate(std::size_t n) noexcept {
    allocations.fetch_add(1, std::memory_order_relaxed);
    return std::malloc(n ? n : 1);
}
}  // namespace

// Every non-aligned form is replaced together, so nothing allocated by one family is
// freed by another.
void* operator new(std::size_t n) {
    if (void* p = allocate(n)) return p;
    throw std::bad_alloc();
}
void* operator new[](std::size_t n) {
    if (void* p = allocate(n)) return p;
    throw std::bad_alloc();
}
void* operator new(std::size_t n, const std::nothrow_t&) noexcept { return allocate(n); }
void* operator new[](std::size_t n, const std::nothrow_t&) noexcept { return allocate(n); }
void operator delete(void* p) noexcept { std::free(p); }
void operator delete[](void* p) noexcept { std::free(p); }
void operator delete(void* p, std::size_t) noexcept { std::free(p); }
void operator delete[](void* p, std::size_t) noexcept { std::free(p); }
void operator delete(void* p, const std::nothrow_t&) noexcept { std::free(p); }
void operator delete[](void* p, const std::nothrow_t&) noexcept { std::free(p); }

#endif
