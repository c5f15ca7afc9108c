// "Follower", the buddy kinds' looks: no crash, and a file taken without a word gives each
// look to a buddy kind, at most once per kind, and a look of the roster.
#include <algorithm>
#include <nlohmann/json.hpp>

#include "buddies/buddy_templates.h"
#include "buddies/collectable_characters.h"
#include "characters/character_managment.h"
#include "fuzz_support.h"
#include "platform/engine/resources.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    fuzz::useScratchResources();
    fuzz::writeResource("Follower", data, size);
    const nlohmann::json* doc = engine::Resources::json("Follower");
    engine::SchemaCheck check("Follower");
    const std::vector<slopes::BuddyLook> looks = slopes::parseBuddyLooks(doc, check);
    if (!doc || !check.ok()) return 0;
    const auto& kinds = slopes::CollectableCharacters::names;
    const auto roster = slopes::CharacterManagment::allNames();
    for (size_t i = 0; i < looks.size(); ++i) {
        const slopes::BuddyLook& b = looks[i];
        if (std::find(kinds.begin(), kinds.end(), b.pool) == kinds.end()) fuzz::finding("a look for no buddy kind");
        if (std::find(roster.begin(), roster.end(), b.look) == roster.end()) fuzz::finding("a look not of the roster");
        for (size_t k = 0; k < i; ++k)
            if (looks[k].pool == b.pool) fuzz::finding("a kind given two looks, the second never shown");
    }
    return 0;
}
