/*
 * Connects the buddies to the pickups, the head display and the chain by registering their
 * templates and filling static hooks. placeBuddyPickup serves one of those hooks: it draws a kind,
 * takes a pickup from the pool and writes the kind into it. Installing again overwrites the hooks
 * and replaces the trace subscriptions.
 */
#include "buddies/buddies_install.h"

#include "buddies/buddies_picked_up_counter.h"
#include "buddies/buddy_templates.h"
#include "buddies/collectable_characters.h"
#include "buddies/combined_follow.h"
#include "buddies/follower.h"
#include "buddies/target_to_follow.h"
#include "characters/ability.h"
#include "characters/head_visuals.h"
#include "course/object_pool.h"
#include "pickups/pickup_hooks.h"
#include "platform/engine/trace.h"

namespace slopes {

void placeBuddyPickup(const engine::Vec3& position) {
    // Drawn before the pickup is fetched, because the nextBuddyKind hook and the index assigned
    // below both read the result.
    CollectableCharacters::setNextRandom();
    PooledItem* item = ObjectPool::getDynamic(CollectableCharacters::SPAWNER, position, engine::kQuatIdentity);
    auto* trigger = dynamic_cast<CollectableCharacterTrigger*>(item);
    // One test covers both an absent item and an item of another type, since dynamic_cast of null
    // gives null; nothing is placed then, but the drawn kind stays.
    if (!trigger) return;
    trigger->index = CollectableCharacters::nextCollectableCharacter;
    if (engine::trace::enabled())
        engine::trace::event("pickupPlaced",
                             {{"kind", "buddy"},
                              {"buddy", CollectableCharacters::names[static_cast<size_t>(trigger->index)]},
                              {"x", position.x},
                              {"z", position.z}});
}

void installBuddies(engine::World& world) {
    registerBuddyTemplates(world);
    CollectableCharacters::initialize();
    BuddiesPickedUpCounter::install();
    PickupHooks::powerupsAvailable = [] { return CollectableCharacters::powerupsAvailable(); };
    PickupHooks::placeBuddyPickup = [](const engine::Vec3& p) { placeBuddyPickup(p); };
    HeadVisuals::nextBuddyKind = [] { return CollectableCharacters::nextCollectableCharacter; };
    // Only its address matters, as the owner key that lets removeOwner drop the earlier
    // subscription.
    static const char traceToken = 0;
    Ability::abilityActivatedEvent.removeOwner(&traceToken);
    Ability::abilityActivatedEvent.add(&traceToken, [](CharacterAbility k) {
        engine::trace::event("ability", {{"kind", toString(k)}, {"on", true}});
    });
    Ability::abilityDeActivatedEvent.removeOwner(&traceToken);
    Ability::abilityDeActivatedEvent.add(&traceToken, [](CharacterAbility k) {
        engine::trace::event("ability", {{"kind", toString(k)}, {"on", false}});
    });
    TargetToFollow::takeBuddy = [](int index) -> CombinedFollow* {
        Follower* f = CollectableCharacters::getNext(index);
        return f ? f->_follower : nullptr;
    };
}

}  // namespace slopes
