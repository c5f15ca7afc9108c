/*
 * Connects the buddy code to the rest of the game at start-up. It registers the templates, resets
 * the kinds on offer, then fills in the function hooks through which pickups, head displays and
 * the chain ask for buddies. Placing a pickup follows the same path in play: draw a kind, take a
 * box from the pool, store the kind on it.
 */
#include "buddies/buddies_install.h"

#include "buddies/buddies_picked_up_counter.h"
#include "buddies/buddy_events.h"
#include "buddies/buddy_templates.h"
#include "buddies/character_shield.h"
#include "buddies/collectable_characters.h"
#include "buddies/combined_follow.h"
#include "buddies/follower.h"
#include "buddies/target_to_follow.h"
#include "characters/ability.h"
#include "characters/ability_kinds.h"
#include "characters/head_visuals.h"
#include "course/object_pool.h"
#include "pickups/pickup_hooks.h"
#include "platform/engine/trace.h"

namespace slopes {

// The kind is drawn before the box leaves the pool, so anything that asks for the next kind while
// the box is being set up gets the new one. An empty result from the pool, or an item of another
// type, places nothing.
void placeBuddyPickup(const engine::Vec3& position) {
    CollectableCharacters::setNextRandom();
    PooledItem* item = ObjectPool::getDynamic(CollectableCharacters::SPAWNER, position, engine::kQuatIdentity);
    auto* trigger = dynamic_cast<CollectableCharacterTrigger*>(item);
    if (!trigger) return;
    // The box keeps its own copy, so a later draw does not change what this one gives. With index
    // 2, for example, it gives names[2], "CoinMagnet".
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
    // Asks at each call, so the answer follows the kinds as they are withdrawn and returned during
    // a run.
    PickupHooks::powerupsAvailable = [] { return CollectableCharacters::powerupsAvailable(); };
    PickupHooks::placeBuddyPickup = [](const engine::Vec3& p) { placeBuddyPickup(p); };
    HeadVisuals::nextBuddyKind = [] { return CollectableCharacters::nextCollectableCharacter; };
    // Only the address matters: it is the owner key for the two trace listeners. Being static it
    // is the same on every call, so the removeOwner calls find the earlier listeners and a second
    // install does not record each ability twice.
    static const char traceToken = 0;
    Ability::abilityActivatedEvent.removeOwner(&traceToken);
    // The kind's name is made only for a trace: a buddy's ability goes on and off in play.
    Ability::abilityActivatedEvent.add(&traceToken, [](CharacterAbility k) {
        if (engine::trace::enabled()) engine::trace::event("ability", {{"kind", toString(k)}, {"on", true}});
    });
    Ability::abilityDeActivatedEvent.removeOwner(&traceToken);
    Ability::abilityDeActivatedEvent.add(&traceToken, [](CharacterAbility k) {
        if (engine::trace::enabled()) engine::trace::event("ability", {{"kind", toString(k)}, {"on", false}});
    });
    // Room to dispatch the chain's and the abilities' events, made now: the first of each
    // comes in the middle of a run.
    Ability::abilityActivatedEvent.reserveDispatch(64);
    Ability::abilityDeActivatedEvent.reserveDispatch(64);
    CoinMultiplierAbility::coinMultiplierStateChangedEvent.reserveDispatch(64);
    CoinMagnetAbility::coinMagnetStateChangedEvent.reserveDispatch(64);
    BuddyEvents::characterCollectionTriggeEvent.reserveDispatch(64);
    CharacterShield::shieldBrokenEvent.reserveDispatch(64);
    CombinedFollow::combinedFollowReadyToCleanup.reserveDispatch(64);
    // Every skier's bubble listens for a death.
    Follower::followerDeathEvent.reserveDispatch(64);
    Follower::hitObstacleEvent.reserveDispatch(64);
    TargetToFollow::softResetEvent.reserveDispatch(64);
    // Hands the chain the member component of a pooled buddy, not the buddy itself. Null means
    // none could be had, so the caller has to check.
    TargetToFollow::takeBuddy = [](int index) -> CombinedFollow* {
        Follower* f = CollectableCharacters::getNext(index);
        return f ? f->_follower : nullptr;
    };
}

}  // namespace slopes
