/*
 * Keeps the player's shield as one flag and switches the bubble object together with it: a shield
 * boost turns both on, a hit or a level reset turns both off. Asking savedByShield also spends the
 * shield, so a caller must ask once per hit.
 */
#include "buddies/character_shield.h"

#include "audio/audio_manager.h"
#include "course/level.h"
#include "platform/engine/particles.h"
#include "platform/engine/trace.h"

namespace slopes {

void CharacterShield::awake() {
    // Removed before it is added, so a second awake does not leave two subscriptions.
    Level::levelReset.remove(this, &CharacterShield::onLevelReset);
    Level::levelReset.add(this, &CharacterShield::onLevelReset);
    if (visualRoot) visualRoot->setActive(isActive);
}

void CharacterShield::onDestroy() { Level::levelReset.remove(this, &CharacterShield::onLevelReset); }

void CharacterShield::onLevelReset() {
    isActive = false;
    if (visualRoot) visualRoot->setActive(false);
}

void CharacterShield::activateShield() {
    AudioManager::playEffect(AudioID::enableShield);
    isActive = true;
    if (visualRoot) visualRoot->setActive(true);
    engine::trace::event("shield", {{"active", true}});
}

void CharacterShield::onBoostActivated(BoostId id) {
    if (id == BoostId::shield) activateShield();
}

bool CharacterShield::savedByShield() {
    if (!isActive) return false;
    // Cleared before the event goes out, so a listener that asks again gets false.
    isActive = false;
    if (visualRoot) visualRoot->setActive(false);
    if (particles) particles->emit(24);
    engine::trace::event("shield", {{"active", false}});
    shieldBrokenEvent.invoke();
    return true;
}

}  // namespace slopes
