// The authored list of boosts: one object with a Boost component per entry of the
// resource "Boosts", in the order the shop shows them:
//   {"boosts": [{"id": "headstart", "description": "HEAD START", "subtitle": "...",
//                "price": 400, "maxActivationsOnRound": 2, "maxStock": 20}, ...]}
// An entry that fails the schema check is reported (file and field) and left out; a
// boost missing from the file is not sold.
#pragma once

#include <algorithm>

#include <vector>

#include "course/content.h"
#include "scoring/boost.h"

namespace slopes {

class Boosts : public engine::Component {
public:
    static constexpr const char* RESOURCE = "Boosts";
    // Dearer than any wallet a player fills; keeps the price and its sums inside an int.
    static constexpr int MAX_PRICE = 1000000;

    std::vector<Boost*> boosts;

    static inline Boosts* instance = nullptr;
    // The boost of that id, or null when none was authored.
    static Boost* get(BoostId id);
    // Whether `b` is a live boost of the list (compared by address, never read).
    static bool isLive(const Boost* b) {
        return instance && std::find(instance->boosts.begin(), instance->boosts.end(), b) != instance->boosts.end();
    }

    // Builds the "Boosts" object under `parent` (or at the scene's root) from the resource.
    static Boosts* build(engine::World& world);
    // Checks one description; the entries that pass are appended to `out`.
    struct Entry {
        BoostId id;
        std::string description, subtitle;
        int price, maxActivationsOnRound, maxStock;
    };
    static std::vector<Entry> parse(const Json& json, std::string_view file, SchemaReport& report);

    void awake() override;
    void onDestroy() override;
    ~Boosts() override;
};

}  // namespace slopes
