// The head start's streak behind the skier: on while the head start rushes down, fading
// out after it. It also writes the head start into the trace when it ends (its top speed
// and where it ended), since that is what a player feels of it.
#pragma once

#include "persistence/stored_enums.h"
#include "platform/engine/object.h"
#include "scoring/boost_listener.h"

namespace engine {
class ParticleEmitter;
}

namespace slopes {

class Controller;

class HeadStartTrail : public BoostListener {
public:
    engine::ParticleEmitter* m_system = nullptr;
    Controller* skier = nullptr;

    void awake() override;
    void onDestroy() override;
    ~HeadStartTrail() override;
    void update() override;

    void onBoostActivate(BoostId id) override;

    // Builds the trail under the skier object.
    static HeadStartTrail* build(engine::World& world, engine::GameObject& skierObject);

private:
    void onHeadStartEnd();
    void onLevelReset();
    bool tracking_ = false;
    float topSpeed_ = 0;
};

}  // namespace slopes
