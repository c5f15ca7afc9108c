// The game camera's rig: it stays down the slope from the skier and looks back up at it.
//   CameraFollow       follows the skier along z only, further up the slope as the chain
//                      grows and during a head start
//   CameraShake        shakes on collisions and rumbles through a head start
//   CameraAspectSetup  moves the camera within the rig so narrow and wide screens frame
//                      the slope alike
#pragma once

#include <functional>

#include "platform/engine/math.h"
#include "platform/engine/object.h"
#include "persistence/stored_enums.h"

namespace slopes {

class Controller;

class CameraFollow : public engine::Component {
public:
    static constexpr float START_Z = -26.5f;
    static constexpr float playersAliveStep = 1.5f;
    static constexpr float followTargetDistance = 1;
    static constexpr float OFFSET_SPEED = 5;

    void start() override;
    void onDestroy() override;
    void lateUpdate() override;

    void recomputeTargetOffset();
    void onPlayerDead() { following_ = false; }
    void onLevelReset();
    void onLevelStart() { following_ = true; }
    void onBoostActivated(BoostId id);
    void onHeadStartEnd();
    bool following() const { return following_; }

    engine::Transform* target = nullptr;
    Controller* controller = nullptr;
    engine::Vec3 offset{0};
    engine::Vec3 originalOffset{0};
    engine::Vec3 targetOffset{0};
    engine::Vec3 headStartOffset{0};
    float smoothTime = 0.1f;
    engine::Vec3 velocity{0};

private:
    bool following_ = false;
};

class CameraShake : public engine::Component {
public:
    static inline CameraShake* instance = nullptr;
    static constexpr float smoothAmount = 20;

    // A hit on a skier of the chain.
    static void shake();
    void ShakeCamera(float amount, float duration);
    void debugShake() { ShakeCamera(debugAmount, debugDuration); }

    void awake() override;
    void onDestroy() override;
    void onLevelStart();
    void onLevelReset() { levelStarted = false; }
    void onBoostActivated(BoostId id);

    float shakeAmount = 0;
    float shakeDuration = 0;
    float startAmount = 0;
    float startDuration = 0;
    float shakePercentage = 0;
    bool isRunning = false;
    bool smooth = true;
    float constantShakeSpeed = 50;
    float constantShakeAmount = 0.5f;
    bool headstarting = false;
    bool levelStarted = false;
    float debugAmount = 2;
    float debugDuration = 0.5f;

private:
    engine::Routine shakeRoutine();
    engine::Routine rumbleRoutine();
    void easeTowards(const engine::Vec3& euler, float fraction);
};

class CameraAspectSetup : public engine::Component {
public:
    static constexpr float minAspect = 0.5625f;
    static constexpr float maxAspect = 0.75f;

    void lateUpdate() override;

    float currentAspect = minAspect;
    float relativeAspect = 0;
    engine::Vec3 minPosition{0};
    engine::Vec3 maxPosition{0};
    bool overrideWithWide = false;
    engine::Vec3 overridePosition{0};
};

}  // namespace slopes
