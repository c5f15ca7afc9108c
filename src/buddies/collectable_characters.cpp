/*
 * Keeps the list of buddy kinds that may be offered and handles the pickup that gives one. Ability
 * events take a kind out of the list while its ability is active and put it back afterwards;
 * setNextRandom draws from what is left and getNext turns the index into a pooled object.
 * initialize must run before the events can reach the list.
 */
#include "buddies/collectable_characters.h"

#include <algorithm>

#include "audio/audio_manager.h"
#include "buddies/follower.h"
#include "characters/ability.h"
#include "course/object_pool.h"
#include "platform/engine/trace.h"
#include "util/shared_random.h"

namespace slopes {

namespace {
// Its address identifies these subscriptions, so uninstall can drop them without keeping the
// lambdas.
const char token = 0;
}

void CollectableCharacters::initialize() {
    uninstall();
    availablePowerups = {0, 1, 2, 3, 4};
    nextCollectableCharacter = 0;
    Ability::abilityActivatedEvent.add(&token, [](CharacterAbility k) { onAbilityActivated(k); });
    Ability::abilityDeActivatedEvent.add(&token, [](CharacterAbility k) { onAbilityDeactivated(k); });
}

void CollectableCharacters::uninstall() {
    Ability::abilityActivatedEvent.removeOwner(&token);
    Ability::abilityDeActivatedEvent.removeOwner(&token);
}

void CollectableCharacters::setNextRandom() {
    // With nothing to offer, the earlier choice stays in place; powerupsAvailable tells the two
    // cases apart.
    if (availablePowerups.empty()) return;
    nextCollectableCharacter =
        availablePowerups[static_cast<size_t>(sharedRange(0, static_cast<int>(availablePowerups.size())))];
}

Follower* CollectableCharacters::getNext(int index) {
    if (index < 0) index = nextCollectableCharacter;
    if (index >= static_cast<int>(names.size())) return nullptr;
    return dynamic_cast<Follower*>(ObjectPool::getDynamic(names[static_cast<size_t>(index)]));
}

void CollectableCharacters::onAbilityActivated(CharacterAbility kind) {
    if (kind == CharacterAbility::None) return;
    // None takes value 0, so indices sit one below the enum: value 3 gives index 2, "CoinMagnet".
    std::erase(availablePowerups, static_cast<int>(kind) - 1);
}

void CollectableCharacters::onAbilityDeactivated(CharacterAbility kind) {
    if (kind == CharacterAbility::None) return;
    const int i = static_cast<int>(kind) - 1;
    // A kind is listed once at most, otherwise repeated removals would raise its odds in the draw.
    if (std::find(availablePowerups.begin(), availablePowerups.end(), i) == availablePowerups.end())
        availablePowerups.push_back(i);
}

void CollectableCharacterTrigger::collect() {
    if (!collectable()) return;
    if (!triggered) {
        AudioManager::playEffect(AudioID::buddyPickUp);
        triggered = true;
        // The clamp protects the name lookup in the trace; listeners receive the index as it is.
        engine::trace::event("pickup", {{"kind", "buddy"}, {"buddy", CollectableCharacters::names[static_cast<size_t>(
                                                                           std::clamp(index, 0, 4))]}});
        characterCollectionTriggeEvent.invoke(index);
    }
    dispose();
}

}  // namespace slopes
