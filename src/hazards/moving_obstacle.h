// What the three self-moving obstacles share: the freeze ability can stop them, and an
// ice block shows while they are frozen. MovinObjectRef sits on an obstacle's collider
// object so whoever finds the collider can freeze the obstacle.
#pragma once

#include "course/pooled_item.h"
#include "platform/engine/mesh.h"
#include "platform/engine/object.h"

namespace slopes {

class MovingObstacle : public engine::Component {
public:
    bool freezed = false;
    engine::GameObject* freezeObject = nullptr;

    virtual void onFreeze();
    // The enable handler: every time the obstacle comes back into play.
    void onEnable() override;
};

class MovinObjectRef : public engine::Component {
public:
    MovingObstacle* reference = nullptr;
    void freeze() {
        if (reference) reference->onFreeze();
    }
    bool isFreezed() const { return reference && reference->freezed; }
};

// Leftover movers: at a level start (after a continue, say) a mover that is not on
// screen goes back to its pool.
class MovingObstacleDisposer : public engine::Component {
public:
    // The engine may tear a world down without onDestroy: leave no handler behind.
    ~MovingObstacleDisposer() override { unsubscribe(); }
    PooledItem* target = nullptr;
    engine::MeshRenderer* m_renderer = nullptr;

    void onEnable() override;
    void onDisable() override;
    void onDestroy() override { onDisable(); }
    void onLevelStart();

private:
    void unsubscribe();
};

// Turns `t` to face along `direction`; a zero direction keeps the rotation it has.
void faceAlong(engine::Transform& t, const engine::Vec3& direction);

}  // namespace slopes
