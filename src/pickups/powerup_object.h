// The powerup collectable: announces its powerup id when taken. The run never places one
// itself; a level piece may carry it as authored content, and missions count it.
#pragma once

#include <vector>

#include "pickups/collectable_object.h"
#include "platform/engine/event.h"

namespace slopes {

class Powerups {
public:
    enum class PowerupId { scoreMultiplier = 0, convertToCoins = 1 };
};

class PowerupObject : public CollectableObject {
public:
    static inline engine::Event<Powerups::PowerupId> powerUpTriggered;
    static constexpr float SPAWN_ANGLE = 360.0f;
    static constexpr float SPAWN_ROTATION_DISTANCE = 40.0f;

    // Mesh turned by its place along the slope; every look hidden.
    void resetItem() override;
    CollectablType getCollectableType() const override { return CollectablType::powerup; }
    // Announces the id and goes back to its pool, with no burst.
    void collect() override;
    void setTargetId(Powerups::PowerupId id);

    engine::Transform* meshTransform = nullptr;
    std::vector<engine::GameObject*> visuals;  // by PowerupId
    Powerups::PowerupId targetPowerUpId = Powerups::PowerupId::scoreMultiplier;
};

}  // namespace slopes
