/*
 * Builds one data object per ability kind from the authored files and keeps the saved level of
 * each kind in a single shared record. An Ability asks for its data in awake, and the first
 * request creates the whole registry. Levels are read and written through AbilityData, which
 * points into the shared container, so all skiers with the same kind see the same level. The data
 * objects belong to one engine world and are made again when that world has been replaced, while
 * the levels stay in memory.
 */
#include "characters/abilities.h"

#include <algorithm>

#include "characters/ability.h"
#include "platform/engine/log.h"
#include "platform/engine/resources.h"
#include "platform/engine/world.h"

namespace slopes {

namespace {
// The map does not own its entries: they are components on children of parentObject_.
std::map<CharacterAbility, AbilityData*> dataStore;
// Kinds already reported as missing their data.
bool loggedMissing[8] = {};

std::optional<CharacterAbility> abilityFromName(std::string_view name) {
    for (int v = 0; v <= 5; ++v)
        if (toString(static_cast<CharacterAbility>(v)) == name) return static_cast<CharacterAbility>(v);
    return std::nullopt;
}
}  // namespace

void Ability::awake() {
    // refresh works from the level, which is read through data, so the lookup has to come first.
    data = Abilities::getAbilityData(getType());
    if (data) refresh();
}

int Ability::abilityLevel() const { return data ? data->abilityLevel() : 0; }

void Ability::setAbilityLevel(int level) {
    if (data) data->setAbilityLevel(level);
}

void AbilityData::awake() {
    levelContainer = &Abilities::abilityLevelContainer();
    if (!levelContainer->data) levelContainer->data.emplace();
    // An existing level is kept. The key is this object's kind, so ability must be set before
    // awake runs.
    levelContainer->data->try_emplace(ability, 0);
}

int AbilityData::abilityLevel() const {
    if (!levelContainer || !levelContainer->data) return 0;
    auto it = levelContainer->data->find(ability);
    if (it == levelContainer->data->end()) return 0;
    // Only the value handed out is limited, the record stays as it is: a stored 9 reads as 6 and a
    // stored -2 as 0.
    return std::clamp<int>(it->second, 0, Abilities::MAX_UPGRADE_LEVEL);
}

void AbilityData::setAbilityLevel(int level) {
    if (!levelContainer) return;
    if (!levelContainer->data) levelContainer->data.emplace();
    auto& stored = (*levelContainer->data)[ability];
    if (stored == level) return;
    // The new level is stored before the event, so a listener that recomputes its effect already
    // reads it. Saving comes last.
    stored = level;
    if (!abilityLevelChangedEvent.empty()) abilityLevelChangedEvent.invoke();
    levelContainer->save();
}

DictionaryContainer& Abilities::abilityLevelContainer() {
    // Made on first use and then kept, so the levelContainer pointers held by the data objects
    // stay valid until resetForTests.
    if (!levels_) {
        levels_ = DataContainer::create<DictionaryContainer>(savename);
        if (!levels_->data) levels_->data.emplace();
        // Keys that name no ability would be written back with every save: they go, once said.
        std::string dropped;
        std::erase_if(*levels_->data, [&dropped](const auto& entry) {
            const auto k = static_cast<std::int32_t>(entry.first);
            if (k >= static_cast<std::int32_t>(CharacterAbility::CoinMultiplier) && k <= static_cast<std::int32_t>(CharacterAbility::Freeze))
                return false;
            dropped += (dropped.empty() ? "" : ", ") + std::to_string(k);
            return true;
        });
        if (!dropped.empty())
            engine::log::warning(std::string("save record \"") + savename + "\": dropped levels of unknown abilities (" + dropped + ")");
    }
    return *levels_;
}

bool Abilities::dataAlive() {
    // The world serial is compared before the object is touched, because a pointer from a former
    // world must not be dereferenced.
    return parentObject_ && parentWorld_ == engine::world().serial() && !parentObject_->destroyed();
}

void Abilities::loadAbilityData() {
    if (dataAlive()) return;
    engine::World& w = engine::world();
    parentObject_ = w.createObject("AbilityData");
    parentWorld_ = w.serial();
    w.keepAlive(parentObject_);
    // Entries from an earlier world point to objects that are gone, so they are dropped before the
    // files are read.
    dataStore.clear();
    data_ = &dataStore;
    for (const std::string& path : engine::Resources::list(loadPath)) {
        const nlohmann::json* doc = engine::Resources::json(path);
        if (!doc) continue;
        engine::SchemaCheck check(path);
        const std::string kindName = check.string(*doc, "ability", "");
        const std::optional<CharacterAbility> kind = abilityFromName(kindName);
        if (!kind || *kind == CharacterAbility::None) {
            // Reported only if the check has not already complained about this file, which avoids
            // a second message for one mistake.
            if (check.ok()) check.fail("ability", "names no ability kind");
            continue;
        }
        // The first file listed for a kind wins; later ones are logged and skipped.
        if (dataStore.count(*kind)) {
            engine::log::warning("ability duplicate for " + kindName);
            continue;
        }
        engine::GameObject* o = w.createObject(kindName, &parentObject_->transform());
        // The object is off while its fields are filled, so that awake finds the kind in place;
        // otherwise it would add a level entry for None.
        o->setActive(false);
        auto* d = o->addComponent<AbilityData>();
        d->ability = *kind;
        d->abilityname = check.string(*doc, "abilityname", kindName);
        d->description = check.string(*doc, "description", "");
        o->setActive(true);
        dataStore[*kind] = d;
    }
}

AbilityData* Abilities::getAbilityData(CharacterAbility kind) {
    if (!data_ || !dataAlive()) {
        // Clearing the parent makes dataAlive false, so loadAbilityData cannot return early when
        // only data_ is unset.
        parentObject_ = nullptr;
        loadAbilityData();
    }
    auto it = dataStore.find(kind);
    if (it != dataStore.end()) return it->second;
    const auto k = static_cast<size_t>(kind);
    // The bounds test keeps a kind outside the table from indexing past it; such a kind gives null
    // without a log line.
    if (k < std::size(loggedMissing) && !loggedMissing[k]) {
        loggedMissing[k] = true;
        engine::log::error("Abilities: no ability data for " + toString(kind) + "; skiers carrying it go without it");
    }
    return nullptr;
}

void Abilities::resetForTests() {
    dataStore.clear();
    data_ = nullptr;
    parentObject_ = nullptr;
    levels_.reset();
    for (bool& b : loggedMissing) b = false;
}

}  // namespace slopes
