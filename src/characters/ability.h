// The base of every character ability: a component inside a character's ability holder
// that switches its effect on while its skier is alive in the chain. Each kind has one
// upgrade level (0 to 6), shared by every skier that carries the kind and saved.
#pragma once

#include "persistence/stored_enums.h"
#include "platform/engine/event.h"
#include "platform/engine/object.h"

namespace slopes {

class AbilityData;

class Ability : public engine::Component {
public:
    static inline engine::Event<CharacterAbility> abilityActivatedEvent;
    static inline engine::Event<CharacterAbility> abilityDeActivatedEvent;

    // Finds its kind's data and computes its value; a kind without data is logged and
    // its skier goes without it.
    void awake() override;

    virtual void applyAbility() {
        if (!abilityActivatedEvent.empty()) abilityActivatedEvent.invoke(getType());
    }
    virtual void removeAbility() {
        if (!abilityDeActivatedEvent.empty()) abilityDeActivatedEvent.invoke(getType());
    }
    // Recomputes the effect value from the current level.
    virtual void refresh() = 0;
    virtual CharacterAbility getType() const = 0;

    // The kind's level (0 when it has no data).
    int abilityLevel() const;
    void setAbilityLevel(int level);
    bool hasData() const { return data != nullptr; }

    AbilityData* data = nullptr;
};

}  // namespace slopes
