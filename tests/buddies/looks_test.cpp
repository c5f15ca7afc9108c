/*
 * Runs parseBuddyLooks over small JSON documents and compares the looks it returns, and the errors
 * it leaves in the SchemaCheck, with those expected.
 */
#include <gtest/gtest.h>

#include <nlohmann/json.hpp>

#include "buddies/buddy_templates.h"
#include "platform/engine/resources.h"

using namespace slopes;

namespace {

// Each fault is said with its field; what stays is what the buddies will wear.
TEST(BuddyLooksTest, EachFaultIsReportedAndOnlyTheFirstLookOfAKindIsKept) {
    struct Case {
        const char* text;
        const char* error;  // null: taken without a word
        // Pairs of pool and look in file order. An unknown or repeated pool drops its entry, while
        // an unknown look keeps the pool with an empty look.
        std::vector<std::pair<std::string, std::string>> looks;
    };
    const Case cases[] = {
        {R"({"buddies": [{"pool": "Freeze", "look": "Pig"}, {"pool": "CoinMagnet", "look": "Eagle"}]})", nullptr,
         {{"Freeze", "Pig"}, {"CoinMagnet", "Eagle"}}},
        {R"({"buddies": [{"pool": "Freeze", "look": "Pig"}, {"pool": "Freeze", "look": "Eagle"}]})",
         "Follower: buddies[1].pool: \"Freeze\" given twice", {{"Freeze", "Pig"}}},
        {R"({"buddies": [{"pool": "Dragon", "look": "Pig"}]})", "Follower: buddies[0].pool: names no buddy kind", {}},
        {R"({"buddies": [{"pool": "Freeze", "look": "Toaster"}]})", "Follower: buddies[0].look: names no character of the roster",
         {{"Freeze", ""}}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        const nlohmann::json doc = nlohmann::json::parse(c.text);
        // Made anew for each case, so errors from one document do not count against the next.
        engine::SchemaCheck check("Follower");
        std::vector<std::pair<std::string, std::string>> got;
        for (const BuddyLook& b : parseBuddyLooks(&doc, check)) got.emplace_back(b.pool, b.look);
        EXPECT_EQ(got, c.looks);
        if (!c.error) {
            EXPECT_TRUE(check.ok());
        } else {
            // Exactly one error, so a fault is not said twice; the assert also guards the read of
            // errors()[0].
            ASSERT_EQ(check.errors().size(), 1u);
            EXPECT_EQ(check.errors()[0], c.error);
        }
    }
}

}  // namespace
