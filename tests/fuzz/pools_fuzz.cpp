// "Pools": no crash, and no pool grows past its bound however the file reads.
#include "course/content_limits.h"
#include "course/object_pool.h"
#include "course/object_pooler.h"
#include "fuzz_support.h"
#include "platform/engine/world.h"

// Instance is cleared first so that a set of pools left by the previous input cannot satisfy the
// null check after InitPools. Null entries in poolers are passed over, and a pool holding exactly
// kMaxPoolItems still passes.
extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    fuzz::useScratchResources();
    fuzz::writeResource("Pools", data, size);
    engine::World::reset();
    slopes::ObjectPool::Instance = nullptr;
    slopes::ObjectPool::InitPools();
    if (!slopes::ObjectPool::Instance) fuzz::finding("no pools at all");
    for (slopes::ObjectPooler* p : slopes::ObjectPool::Instance->poolers)
        if (p && (p->itemCount < 0 || p->itemCount > slopes::limits::kMaxPoolItems)) fuzz::finding("a pool out of bounds");
    return 0;
}
