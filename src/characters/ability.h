// The base of every character ability: a component inside a character's ability holder
// that switches its effect on while its skier is alive in the chain.
#pragma once

#include "persistence/stored_enums.h"
#include "platform/engine/event.h"
#include "platform/engine/object.h"

namespace slopes {

class Ability : public engine::Component {
public:
    static inline engine::Event<CharacterAbility> abilityActivatedEvent;
    static inline engine::Event<CharacterAbility> abilityDeActivatedEvent;

    virtual void applyAbility() {
        if (!abilityActivatedEvent.empty()) abilityActivatedEvent.invoke(getType());
    }
    virtual void removeAbility() {
        if (!abilityDeActivatedEvent.empty()) abilityDeActivatedEvent.invoke(getType());
    }
    // Recomputes the effect value from the current level.
    virtual void refresh() = 0;
    virtual CharacterAbility getType() const = 0;
};

}  // namespace slopes
