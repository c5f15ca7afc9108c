/*
 * Forwards both overloads to the engine's one shared generator, so integer and float draws come
 * from the same object.
 */
#include "util/shared_random.h"

#include "platform/engine/random.h"

namespace slopes {

int sharedRange(int minInclusive, int maxExclusive) { return engine::Random::shared().range(minInclusive, maxExclusive); }

float sharedRange(float minInclusive, float maxInclusive) {
    return engine::Random::shared().range(minInclusive, maxInclusive);
}

}  // namespace slopes
