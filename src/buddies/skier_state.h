// Process-wide state of the player's skier that the chain and its members need. The
// skier controller sits in a higher layer and owns these values; it shows them under its
// own names (Controller::isInvulnerable, Controller::YetiFollowTarget).
#pragma once

#include <functional>

#include "platform/engine/object.h"

namespace slopes {

struct SkierState {
    // Collisions do not harm the chain (a head start).
    static inline bool isInvulnerable = false;
    // The chain slot the chasing yeti follows; made and set by the chain.
    static inline engine::Transform* yetiFollowTarget = nullptr;
};

// What the chain asks of the skier controller. The controller fills it when it is
// created and hands it to its chain (TargetToFollow::character) and, through the chain,
// to every member's Follower.
struct ChainCharacter {
    engine::Transform* transform = nullptr;
    // Controller.setPlayers(count) and addPlayer().
    std::function<void(int)> setPlayers;
    std::function<void()> addPlayer;
    // Controller.shielded(): whether the shield saves the player from this hit.
    std::function<bool()> shielded;
};

}  // namespace slopes
