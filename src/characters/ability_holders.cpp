/*
 * Turns each authored file under "Abilities" into an engine template that builds a holder object
 * with one child per ability listed. Registration only notes the path; the list is read, checked
 * and turned into components each time a holder is instantiated. Numbers pass through an Entry,
 * where an absent value means that the ability class keeps its own default. Mistakes in a file are
 * reported and cost an entry, its numbers or the whole list, but a holder is still made.
 */
#include "characters/ability_holders.h"

#include <optional>
#include <string>

#include "characters/abilities.h"
#include "characters/ability_kinds.h"
#include "course/content_limits.h"
#include "pickups/coin_object.h"
#include "platform/engine/physics.h"
#include "platform/engine/resources.h"
#include "platform/engine/world.h"

namespace slopes {

namespace {

using engine::GameObject;
using engine::SchemaCheck;

struct Entry {
    CharacterAbility kind = CharacterAbility::None;
    std::optional<float> base, step;
};

// An unknown name gives nullopt, and readHolder then reports it and skips the entry.
std::optional<CharacterAbility> kindFromName(std::string_view name) {
    for (int v = 1; v <= 5; ++v)
        if (toString(static_cast<CharacterAbility>(v)) == name) return static_cast<CharacterAbility>(v);
    return std::nullopt;
}

// What an entry's base and step give at every upgrade level, against what the game needs
// (no negative cooldown, multipliers of at least 1, no negative radius); null when sound.
// The shipped table itself reaches a cooldown of 0 at the top level: a bolt whenever one
// is ready.
const char* unsoundLevel(const Entry& e) {
    // These start values suit a quantity that grows with the level and may not fall below 0; a
    // case changes only what differs for its kind.
    float base = 0, step = 0, sign = 1, least = 0;
    const char* problem = nullptr;
    switch (e.kind) {
    case CharacterAbility::CoinMultiplier: {
        // A default-made ability supplies the numbers, so the check uses the same defaults the
        // real component will have.
        const CoinMultiplierAbility d;
        base = d.baseMultiplier, step = d.upgradeStep, least = 1, problem = "the coin multiplier falls below 1 at some level 0-6";
        break;
    }
    case CharacterAbility::DistanceMultiplier: {
        const DistanceMultiplierAbility d;
        base = d.baseMultiplier, step = d.multiplierStep, least = 1, problem = "the distance multiplier falls below 1 at some level 0-6";
        break;
    }
    case CharacterAbility::CoinMagnetRadius: {
        const CoinMagnetAbility d;
        base = d.baseRadius, step = d.upgradeStep, least = 0, problem = "the magnet radius falls below 0 at some level 0-6";
        break;
    }
    case CharacterAbility::Freeze: {
        const FreezeAbility d;
        // The cooldown shrinks as the level rises, hence the negative sign. A base of 12 with a
        // step of 2 ends at exactly 0 on level 6 and passes; a step of 2.5 gives -0.5 on level 5
        // and is refused.
        base = d.defaultCooldown, step = d.upgradeStep, sign = -1, problem = "the freeze cooldown falls below 0 at some level 0-6";
        break;
    }
    // The other kinds use neither base nor step, so there is nothing to test.
    default: return nullptr;
    }
    // A value from the file replaces the default before the test, so a file that sets only one of
    // the two is judged together with the default of the other.
    base = e.base.value_or(base);
    step = e.step.value_or(step);
    for (int level = 0; level <= Abilities::MAX_UPGRADE_LEVEL; ++level) {
        const float v = base + sign * step * static_cast<float>(level);
        // Written as a negated comparison so that NaN, which compares false with everything, is
        // refused as well.
        if (!(v >= least)) return problem;
    }
    return nullptr;
}

std::vector<Entry> readHolder(const std::string& path, size_t maxEntries) {
    std::vector<Entry> out;
    const nlohmann::json* doc = engine::Resources::json(path);
    // Without a readable document the list is empty, and the holder is built with no abilities.
    if (!doc) return out;
    SchemaCheck check(path);
    const nlohmann::json* list = check.array(*doc, "abilities");
    // Each carried ability costs every frame its carrier lives: a runaway list is refused.
    if (list && list->size() > maxEntries) {
        check.fail("abilities", "holds " + std::to_string(list->size()) + " entries; at most " +
                                    std::to_string(maxEntries) + " are allowed");
        // The list is refused as a whole, not cut to the limit, so the holder ends up empty.
        return out;
    }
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
        // The test for presence keeps base and step unset when the file omits them. Without it the
        // fallbacks 1 and 0 would count as authored values and override the defaults of the class.
        if (item.is_object() && item.contains("base")) e.base = check.number(item, "base", 1, 0, 100, at);
        if (item.is_object() && item.contains("step")) e.step = check.number(item, "step", 0, -10, 10, at);
        if (const char* problem = unsoundLevel(e)) {
            // Each value may pass its range while a level still gives nonsense; the kind's
            // own defaults stand in.
            check.fail(at, problem);
            // Both go together, because the fault lies in the pair: one authored value beside the
            // other's default could fail again. The entry itself stays, so the skier keeps the
            // ability.
            e.base.reset();
            e.step.reset();
        }
        out.push_back(e);
    }
    return out;
}

void addAbility(engine::World& w, GameObject& holder, const Entry& e) {
    // Every ability gets its own child object, so colliders and effects of one kind do not share
    // an object with another.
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
        // The ability is handed the collider made above; no radius is set here, since baseRadius
        // and upgradeStep belong to the ability.
        a->m_collider = sphere;
        if (e.base) a->baseRadius = *e.base;
        if (e.step) a->upgradeStep = *e.step;
        break;
    }
    case CharacterAbility::ObjectConverter: {
        auto* a = o->addComponent<ConvertToCoinsAbility>();
        // The effect hook is optional: unset, the ability is still added, only without blades.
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

// The usual entry point, with the game's own limit; the other overload lets the caller choose one.
void registerAbilityHolders(engine::World& world) { registerAbilityHolders(world, limits::kMaxAbilitiesPerHolder); }

void registerAbilityHolders(engine::World& world, size_t maxEntries) {
    for (const std::string& path : engine::Resources::list("Abilities")) {
        // Takes what follows the first slash: "Abilities/fox" gives "fox". With no slash, find
        // returns npos, adding 1 wraps to 0 and the whole path is kept.
        const std::string name = path.substr(path.find('/') + 1);
        // The path, name and limit are captured by value, because the template runs long after
        // this loop has ended.
        world.registerTemplate(path, [path, name, maxEntries](engine::World& w) {
            GameObject* holder = w.createObject(name);
            // The holder stays off until every child has its numbers, since Ability::awake
            // computes the effect from them at once.
            holder->setActive(false);
            for (const Entry& e : readHolder(path, maxEntries)) addAbility(w, *holder, e);
            holder->setActive(true);
            return holder;
        });
    }
}

}  // namespace slopes
