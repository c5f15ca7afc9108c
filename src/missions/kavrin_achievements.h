// Five long-term goals that reuse cumulative mission records under their own keys; their
// progress goes to the online service's incremental achievements.
#pragma once

#include <memory>
#include <string>
#include <vector>

#include "missions/mission.h"

namespace slopes {

struct KavrinAchievement {
    std::string key;   // "achcoins", ...
    std::string id;    // the service's achievement id (configuration)
    MissionType type = MissionType::CollectCoins;
    int required = 1;
    std::unique_ptr<Mission> mission;
    bool done = false;
};

class KavrinAchievements {
public:
    // Start-up; again once the services bridge is ready. Sets the records up only once.
    static void initialize();
    // Saves, submits last to first and drops the complete ones (on entering the main menu).
    static void check();
    static void save();
    static const std::vector<KavrinAchievement>& all() { return achievements_; }
    static void resetForTests();

private:
    static void setUp();
    static inline std::vector<KavrinAchievement> achievements_;
    static inline bool setUp_ = false;
};

}  // namespace slopes
