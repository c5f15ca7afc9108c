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
