#include "platform/services/analytics.h"

#include <gtest/gtest.h>

TEST(Analytics, KeepsNamedEventsInOrderAndDropsNamelessOnes) {
    services::Analytics::clearForTests();
    services::Analytics::customEvent("buy:Cat");
    services::Analytics::customEvent("");
    services::Analytics::customEvent("complete_missionset:2");
    const std::vector<std::string> want{"buy:Cat", "complete_missionset:2"};
    EXPECT_EQ(services::Analytics::sent(), want);
}

// Events are kept in fixed room for reading back: a long session keeps the last ones, in
// order, and does not grow the list for ever.
TEST(Analytics, KeepsTheLastEventsInOrderInFixedRoom) {
    services::Analytics::clearForTests();
    for (int i = 0; i < 100; ++i) services::Analytics::customEvent("complete_missionset:" + std::to_string(i));
    const std::string longName(120, 'n');
    services::Analytics::customEvent(longName);
    const std::vector<std::string> sent = services::Analytics::sent();
    ASSERT_EQ(sent.size(), 64u);
    EXPECT_EQ(sent.front(), "complete_missionset:37");
    EXPECT_EQ(sent[62], "complete_missionset:99");
    EXPECT_EQ(sent.back(), longName.substr(0, 96));
    services::Analytics::clearForTests();
    EXPECT_TRUE(services::Analytics::sent().empty());
}
