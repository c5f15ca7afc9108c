// Puts the body animation on a skier model: the spine and head lean (BodyJointRotate),
// the hands with their poles swing between two poses (HandAnimator), and each ski throws
// snow (SkiParticles). SkierBody on the model's root knows its joints, so a near miss
// can start their roll.
#pragma once

#include <vector>

#include "platform/engine/object.h"

namespace engine {
class World;
}

namespace slopes {

class BodyJointRotate;

class SkierBody : public engine::Component {
public:
    std::vector<BodyJointRotate*> joints;

    void onNearMiss();
    void resetToDefault();
    // The player's character answers a near miss with its joints' roll.
    static void nearMissOnCharacter();
};

// Adds the animated joints, hands and spray emitters to a "Follower" model.
void addBodyAnimation(engine::World& world, engine::GameObject& followerRoot);
// The ski sound on the player's skier object.
void addSkiAudio(engine::World& world, engine::GameObject& skier);

}  // namespace slopes
