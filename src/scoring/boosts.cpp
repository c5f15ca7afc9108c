/*
 * Turns the "Boosts" resource into scene objects: build() loads the JSON, parse() keeps the
 * entries that raise no error, and each of those becomes a child object with a Boost component.
 * The finished pointers go into the list in resource order. Lookups run through the static
 * instance that awake() sets, so get() answers null before a list is awake and after it is
 * destroyed.
 */
#include "scoring/boosts.h"

#include "platform/engine/log.h"
#include "platform/engine/world.h"

namespace slopes {

namespace {
struct Kind {
    const char* name;
    BoostId id;
};
constexpr Kind kKinds[] = {{"shield", BoostId::shield},
                           {"headstart", BoostId::headstart},
                           {"scoreMultiplier", BoostId::scoreMultiplier}};
}  // namespace

Boost* Boosts::get(BoostId id) {
    if (!instance) return nullptr;
    for (Boost* b : instance->boosts)
        if (b && b->id == id) return b;
    return nullptr;
}

std::vector<Boosts::Entry> Boosts::parse(const Json& json, std::string_view file, SchemaReport& report) {
    std::vector<Entry> out;
    Field root(json, std::string(file), "", report);
    if (!root.isObject()) return out;
    if (!root.has("boosts")) {
        root.error("missing \"boosts\"");
        return out;
    }
    Field list = root.child("boosts");
    if (!list.isArray()) return out;
    for (size_t i = 0; i < list.size(); ++i) {
        Field e = list.at(i);
        if (!e.isObject()) continue;
        // Comparing this count with the one after the checks ties errors to their entry: if 2
        // errors stood before and a bad field makes it 3, only this entry is dropped and the loop
        // goes on.
        const size_t errorsBefore = report.errors().size();
        const std::string idName = e.text("id", "", true);
        const Kind* kind = nullptr;
        for (const Kind& k : kKinds)
            if (idName == k.name) kind = &k;
        // An empty name is as unknown as a misspelt one; it must never fall back to a shield.
        if (!kind && e.child("id").json().is_string()) e.child("id").error("unknown boost \"" + idName + "\"");
        // The shield here only fills the field when the name is unknown; the error reported above
        // keeps such an entry out of the list.
        Entry entry{kind ? kind->id : BoostId::shield,
                    e.text("description", "", true),
                    e.text("subtitle", ""),
                    e.integer("price", 0, 1, MAX_PRICE, true),
                    e.integer("maxActivationsOnRound", 1, 1, Boost::STOCK_CEILING),
                    e.integer("maxStock", 99, 1, Boost::STOCK_CEILING)};
        // Only accepted entries are compared, so the first valid one wins, and an id whose earlier
        // entry was rejected may still be taken by a later one.
        for (const Entry& seen : out)
            if (kind && seen.id == entry.id) e.child("id").error("boost \"" + idName + "\" listed twice");
        if (report.errors().size() == errorsBefore) out.push_back(entry);
    }
    return out;
}

Boosts* Boosts::build(engine::World& world) {
    engine::GameObject* holder = world.createObject("Boosts");
    auto* list = holder->addComponent<Boosts>();
    std::string error;
    const Json* json = loadJson(RESOURCE, &error);
    if (!json) {
        // A failed load still returns the component, with an empty list, so get() finds nothing.
        engine::log::error(std::string(RESOURCE) + ": " + error);
        return list;
    }
    SchemaReport report;
    for (const Entry& e : parse(*json, RESOURCE, report)) {
        engine::GameObject* o = world.createObject(std::string("Boost-") + toString(e.id));
        o->transform().setParent(&holder->transform(), false);
        Boost* b = nullptr;
        // The id picks the component class; a shield needs no class of its own and takes the
        // default.
        switch (e.id) {
        case BoostId::headstart: b = o->addComponent<HeadStartBoost>(); break;
        case BoostId::scoreMultiplier: b = o->addComponent<ScoreMultiplierBoost>(); break;
        default: b = o->addComponent<Boost>(); break;
        }
        b->id = e.id;
        b->description = e.description;
        b->subtitle = e.subtitle;
        b->price = e.price;
        b->maxActivationsOnRound = e.maxActivationsOnRound;
        b->maxStock = e.maxStock;
        list->boosts.push_back(b);
    }
    report.log();
    return list;
}

void Boosts::awake() { instance = this; }

void Boosts::onDestroy() {
    // An older list destroyed after a newer one woke must not clear the newer one's registration.
    // The check also makes a second call from the destructor harmless.
    if (instance == this) instance = nullptr;
}

Boosts::~Boosts() { onDestroy(); }

}  // namespace slopes
