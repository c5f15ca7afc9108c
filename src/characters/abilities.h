// The ability registry: one AbilityData per kind (its level, title and card text), made
// from the authored files in "AbilityData", and the saved levels (record "abdata").
#pragma once

#include <map>
#include <memory>
#include <string>

#include "persistence/stored_enums.h"
#include "persistence/value_containers.h"
#include "platform/engine/event.h"
#include "platform/engine/object.h"

namespace slopes {

class AbilityData : public engine::Component {
public:
    engine::Event<> abilityLevelChangedEvent;

    // Adds a level-0 entry for its kind when the record has none (written only when a
    // level is first set).
    void awake() override;
    // The stored level, kept within 0..MAX_UPGRADE_LEVEL (a damaged record must not give
    // a negative freeze cooldown).
    int abilityLevel() const;
    // Stores, announces and saves a changed level; the same level changes nothing.
    void setAbilityLevel(int level);

    CharacterAbility ability = CharacterAbility::None;
    std::string description;
    std::string abilityname;
    DictionaryContainer* levelContainer = nullptr;
};

class Abilities {
public:
    static constexpr int MAX_UPGRADE_LEVEL = 6;
    static constexpr const char* savename = "abdata";
    static constexpr const char* loadPath = "AbilityData";

    // Null (and logged once per kind) when no data was authored for the kind.
    static AbilityData* getAbilityData(CharacterAbility kind);
    static DictionaryContainer& abilityLevelContainer();
    static void loadAbilityData();

    // Forgets the data objects and the record (tests, restarts).
    static void resetForTests();

private:
    static inline std::map<CharacterAbility, AbilityData*>* data_ = nullptr;
    static inline engine::GameObject* parentObject_ = nullptr;
    // The world the data was made in: after a reset the old objects are gone, unread.
    static inline uint64_t parentWorld_ = 0;
    static bool dataAlive();
    static inline std::unique_ptr<DictionaryContainer> levels_;
};

}  // namespace slopes
