// The one-hit shield around the player's skier. The shield boost switches it on
// (activateShield, or onBoostActivated with the shield boost); the next hit that would
// kill the player's skier breaks it instead. A new run starts without it.
#pragma once

#include "persistence/stored_enums.h"
#include "platform/engine/event.h"
#include "platform/engine/object.h"

namespace engine {
class ParticleEmitter;
}

namespace slopes {

class CharacterShield : public engine::Component {
public:
    // Raised when the shield breaks on a hit.
    static inline engine::Event<> shieldBrokenEvent;

    void awake() override;
    void onDestroy() override;

    // The shield boost was used: on, with its sound and bubble.
    void activateShield();
    // Any boost was used; only the shield boost counts.
    void onBoostActivated(BoostId id);
    // A hit on the player's skier: true (and the shield gone) when the shield takes it.
    bool savedByShield();
    void onLevelReset();

    bool isActive = false;
    engine::GameObject* visualRoot = nullptr;
    engine::ParticleEmitter* particles = nullptr;
};

}  // namespace slopes
