/*
 * Turns each authored ability file into a template that builds a holder object with one child per
 * listed ability. Registration only records the path; the file is read when the template is
 * instantiated, and each valid entry then becomes a child with the components its kind needs. The
 * holder stays off until the last child is complete, so the abilities wake with their numbers and
 * links in place.
 */
#include "characters/ability_holders.h"

#include <optional>
#include <string>

#include "characters/ability_kinds.h"
#include "pickups/coin_object.h"
#include "platform/engine/physics.h"
#include "platform/engine/resources.h"
#include "platform/engine/world.h"

namespace slopes {

namespace {

using engine::GameObject;
using engine::SchemaCheck;

// One ability read from a file. An empty base or step means the file gave none, and the component
// keeps its own default.
struct Entry {
    CharacterAbility kind = CharacterAbility::None;
    std::optional<float> base, step;
};

std::optional<CharacterAbility> kindFromName(std::string_view name) {
    // Starts at 1, so None is not accepted as an authored kind.
    for (int v = 1; v <= 5; ++v)
        if (toString(static_cast<CharacterAbility>(v)) == name) return static_cast<CharacterAbility>(v);
    return std::nullopt;
}

// Returns the usable entries in file order. A missing document or list gives an empty result, and
// a bad entry is skipped without losing the others.
std::vector<Entry> readHolder(const std::string& path) {
    std::vector<Entry> out;
    const nlohmann::json* doc = engine::Resources::json(path);
    if (!doc) return out;
    SchemaCheck check(path);
    const nlohmann::json* list = check.array(*doc, "abilities");
    for (size_t i = 0; list && i < list->size(); ++i) {
        const std::string at = SchemaCheck::item("abilities", i);
        const nlohmann::json& item = (*list)[i];
        const std::string name = check.string(item, "kind", "", at);
        std::optional<CharacterAbility> kind = kindFromName(name);
        if (!kind) {
            if (!name.empty()) check.fail(SchemaCheck::field(at, "kind"), "names no ability kind");
            continue;
        }
        Entry e;
        e.kind = *kind;
        // Testing for the key first keeps an absent value apart from the fallback passed to
        // number(): without the test, a magnet with no "base" would get radius 1 instead of its
        // own 1.5.
        if (item.is_object() && item.contains("base")) e.base = check.number(item, "base", 1, 0, 100, at);
        if (item.is_object() && item.contains("step")) e.step = check.number(item, "step", 0, -10, 10, at);
        out.push_back(e);
    }
    return out;
}

void addAbility(engine::World& w, GameObject& holder, const Entry& e) {
    GameObject* o = w.createObject(toString(e.kind), &holder.transform());
    switch (e.kind) {
    case CharacterAbility::CoinMultiplier: {
        auto* a = o->addComponent<CoinMultiplierAbility>();
        if (e.base) a->baseMultiplier = *e.base;
        if (e.step) a->upgradeStep = *e.step;
        break;
    }
    case CharacterAbility::DistanceMultiplier: {
        auto* a = o->addComponent<DistanceMultiplierAbility>();
        if (e.base) a->baseMultiplier = *e.base;
        if (e.step) a->multiplierStep = *e.step;
        break;
    }
    case CharacterAbility::CoinMagnetRadius: {
        auto* sphere = o->addComponent<engine::SphereCollider>();
        sphere->isTrigger = true;
        sphere->isBody = true;  // it meets the coins as the skier's own body does
        sphere->center = engine::Vec3(0, 0.5f, 0);
        o->addComponent<CoinMagnetTrigger>();
        auto* a = o->addComponent<CoinMagnetAbility>();
        // awake() switches the sphere off and refresh() sizes it through this pointer, so it is
        // set while the holder is still off.
        a->m_collider = sphere;
        if (e.base) a->baseRadius = *e.base;
        if (e.step) a->upgradeStep = *e.step;
        break;
    }
    case CharacterAbility::ObjectConverter: {
        auto* a = o->addComponent<ConvertToCoinsAbility>();
        // Kept so that the ability can later set the level of the blades and clear them.
        if (AbilityHooks::buildEffect) a->blades = AbilityHooks::buildEffect(e.kind, w, o->transform());
        break;
    }
    case CharacterAbility::Freeze: {
        // The caster runs while the ability's object is on, that is while its skier lives.
        if (AbilityHooks::buildEffect) AbilityHooks::buildEffect(e.kind, w, o->transform());
        auto* a = o->addComponent<FreezeAbility>();
        if (e.base) a->defaultCooldown = *e.base;
        if (e.step) a->upgradeStep = *e.step;
        break;
    }
    case CharacterAbility::None:
        break;
    }
}

}  // namespace

void registerAbilityHolders(engine::World& world) {
    for (const std::string& path : engine::Resources::list("Abilities")) {
        // "Abilities/Fox_abilities" gives "Fox_abilities". A path with no slash is kept whole,
        // because npos + 1 wraps to 0.
        const std::string name = path.substr(path.find('/') + 1);
        // The captures are copies, since the template is used after this loop's variables are
        // gone.
        world.registerTemplate(path, [path, name](engine::World& w) {
            GameObject* holder = w.createObject(name);
            holder->setActive(false);
            for (const Entry& e : readHolder(path)) addAbility(w, *holder, e);
            holder->setActive(true);
            return holder;
        });
    }
}

}  // namespace slopes
