/*
 * Turns the authored looks into world templates for each buddy kind, and builds the pickup box
 * that gives them. Parsing checks each entry and the result is cached on first use. Registration
 * then points a kind's head and body names at those of its look, so whatever asks for the kind's
 * own parts gets the animal's.
 */
#include "buddies/buddy_templates.h"

#include <algorithm>

#include "buddies/collectable_characters.h"
#include "buddies/follower.h"
#include "characters/character_loader.h"
#include "characters/character_managment.h"
#include "characters/head_visuals.h"
#include "course/course_physics.h"
#include "course/mesh_group.h"
#include "course/object_pooler.h"
#include "platform/engine/mesh.h"
#include "platform/engine/resources.h"
#include "platform/engine/world.h"

namespace slopes {

using engine::GameObject;
using engine::Vec3;

// A null document gives an empty list. An unknown kind or a repeated one is dropped, while an
// unknown look keeps its entry with the look blank.
std::vector<BuddyLook> parseBuddyLooks(const nlohmann::json* doc, engine::SchemaCheck& check) {
    std::vector<BuddyLook> out;
    const nlohmann::json* list = doc ? check.array(*doc, "buddies") : nullptr;
    for (size_t i = 0; list && i < list->size(); ++i) {
        const std::string at = engine::SchemaCheck::item("buddies", i);
        BuddyLook b{check.string((*list)[i], "pool", "", at), check.string((*list)[i], "look", "", at)};
        const auto& names = CollectableCharacters::names;
        if (std::find(names.begin(), names.end(), b.pool) == names.end()) {
            check.fail(engine::SchemaCheck::field(at, "pool"), "names no buddy kind");
            continue;
        }
        // Only a kind's first look is ever shown.
        if (std::any_of(out.begin(), out.end(), [&](const BuddyLook& o) { return o.pool == b.pool; })) {
            check.fail(engine::SchemaCheck::field(at, "pool"), "\"" + b.pool + "\" given twice");
            continue;
        }
        const auto roster = CharacterManagment::allNames();
        if (std::find(roster.begin(), roster.end(), b.look) == roster.end()) {
            check.fail(engine::SchemaCheck::field(at, "look"), "names no character of the roster");
            // The blank entry still holds the kind's place, so a later entry for the same kind is
            // reported as given twice even if its look is valid.
            b.look.clear();
        }
        out.push_back(b);
    }
    return out;
}

// Read once, on the first call, and kept for the rest of the program, so the returned reference
// stays valid and problems are logged a single time.
const std::vector<BuddyLook>& buddyLooks() {
    static const std::vector<BuddyLook> looks = [] {
        engine::SchemaCheck check("Follower");
        return parseBuddyLooks(engine::Resources::json("Follower"), check);
    }();
    return looks;
}

namespace {

// Empty both for a kind with no entry and for one whose look was rejected; registerBuddyTemplates
// treats the two alike.
std::string lookOf(std::string_view pool) {
    for (const BuddyLook& b : buddyLooks())
        if (b.pool == pool) return b.look;
    return {};
}

GameObject* buildSpawner(engine::World& w) {
    GameObject* o = w.createObject(CollectableCharacters::SPAWNER);
    // Kept inactive while its parts are added, and switched on only when the collider, the pool
    // reference and the heads are in place.
    o->setActive(false);
    o->layer = LAYER_COLLECTABLES;
    auto* trigger = o->addComponent<CollectableCharacterTrigger>();
    GameObject* box = w.createObject("Box", &o->transform());
    box->addComponent<engine::MeshRenderer>()->mesh = meshOrPlaceholder("buddy_pickup", Vec3(0.45f));
    addCollider(*o, {ColliderShape::Sphere, {0, 0.6f, 0}, {0.8f, 0, 0}});
    // Gives the pool the trigger as the item to hand out; placeBuddyPickup casts that item back to
    // this type.
    o->addComponent<PoolableReference>()->reference = trigger;

    GameObject* headsObject = w.createObject("Heads", &o->transform());
    headsObject->transform().setLocalPosition(Vec3(0, 0.95f, 0));
    headsObject->transform().setLocalScale(Vec3(0.9f));
    auto* heads = headsObject->addComponent<HeadVisuals>();
    for (const char* pool : CollectableCharacters::names) {
        GameObject* head = w.instantiate(CharacterManagment::headPath(pool), &headsObject->transform());
        if (head) head->setActive(false);
        // A head that could not be made is stored as null rather than skipped, so positions keep
        // matching the kind index: heads[3] belongs to "CoinConverter" even if heads[2] is
        // missing.
        heads->heads.push_back(head);
    }
    o->setActive(true);
    return o;
}

// What a buddy's template does once its skier is built; a spare does it when handed out.
void finishBuddy(GameObject& o, const std::string& pool) {
    o.setActive(true);
    o.name = pool;
    o.addComponent<BuddyLoader>()->BuddyName = pool;
    // The loader is optional: without one the object still gets its name and its BuddyLoader.
    if (auto* loader = o.getComponent<CharacterLoader>()) loader->load(pool);
}

}  // namespace

void registerBuddyTemplates(engine::World& world) {
    for (const char* poolName : CollectableCharacters::names) {
        const std::string pool = poolName;
        const std::string look = lookOf(pool);
        if (!look.empty()) {
            // For the pool "CoinMultiplier" with the look "Pig", asking for
            // "Bodies/CoinMultiplier_body" makes a "Bodies/Pig_body". The lambdas capture these
            // strings by value because they can run after the loop has moved on. A kind without a
            // look gets neither alias.
            const std::string head = CharacterManagment::headPath(look), body = "Bodies/" + look + "_body";
            world.registerTemplate(CharacterManagment::headPath(pool), [head](engine::World& w) { return w.instantiate(head); });
            world.registerTemplate("Bodies/" + pool + "_body", [body](engine::World& w) { return w.instantiate(body); });
        }
        // Gives null when "Follower" cannot be made, so finishBuddy is reached only with a real
        // object.
        world.registerTemplate(pool, [pool](engine::World& w) {
            GameObject* o = w.instantiate("Follower");
            if (o) finishBuddy(*o, pool);
            return o;
        });
        // Buddies beyond a kind's pool of two are made ahead, not in play.
        ObjectPooler::setSpareRecipe(pool, {[](engine::World& w) { return w.instantiate("Follower"); },
                                            [pool](GameObject& o) { finishBuddy(o, pool); }});
    }
    // The box's heads are made by the kinds' own names, which is why the aliases are registered
    // before it.
    world.registerTemplate(CollectableCharacters::SPAWNER, buildSpawner);
}

}  // namespace slopes
