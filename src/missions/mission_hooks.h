// What the missions need from the online-services bridge above them. The bridge fills
// these at boot; until it does, achievements are counted and saved here and their
// submissions only logged (missions_install.cpp).
#pragma once

#include <functional>
#include <string>

#include "platform/engine/event.h"

namespace slopes {

struct MissionHooks {
    // services: GameServiceBridge.isReady. Unset: ready (nothing to wait for).
    static inline std::function<bool()> serviceReady;
    // services: raise when the bridge has finished initializing (the achievements set
    // themselves up again then).
    static inline engine::Event<> serviceReadyEvent;
    // services: GameServiceBridge.isAchievementUnlocked(id). Unset: not unlocked.
    static inline std::function<bool(const std::string& id)> isAchievementUnlocked;
    // services: GameServiceBridge.submitAchievementState(id, count).
    static inline std::function<void(const std::string& id, int count)> submitAchievement;

    static void resetForTests() {
        serviceReady = nullptr;
        serviceReadyEvent.clear();
        isAchievementUnlocked = nullptr;
        submitAchievement = nullptr;
    }
};

}  // namespace slopes
