// The five ability kinds and what each does while its skier is alive in the chain, with
// L the kind's level:
//   CoinMultiplier      adds 1.0 + 0.2 L to the run's coin multiplier (counted twice there)
//   DistanceMultiplier  adds 1.0 + 1.0 L to the distance multiplier
//   CoinMagnetRadius    switches the coin magnet on, sphere radius 1.5 + 0.25 L
//   ObjectConverter     runs the saw blades at level L (trees into coins)
//   Freeze              the freeze caster's cooldown becomes 6 - L seconds
//
// Effects owned by higher folders go through AbilityHooks, filled at boot by their owners;
// an unset hook leaves that effect out.
#pragma once

#include <functional>

#include "characters/ability.h"
#include "platform/engine/event.h"

namespace engine {
class SphereCollider;
class GameObject;
class Transform;
class World;
}  // namespace engine

namespace slopes {

struct AbilityHooks {
    // hazards: builds the working part of an ability under its object when a holder is
    // made: the saw blades (ObjectConverter) or the freeze caster (Freeze). Returns the
    // part's object; unset or null, the ability runs without it.
    static inline std::function<engine::GameObject*(CharacterAbility, engine::World&, engine::Transform& parent)> buildEffect;
    // scoring: DistanceTravelled.addMultiplier(m) / removeMultiplier(m).
    static inline std::function<void(float)> addDistanceMultiplier;
    static inline std::function<void(float)> removeDistanceMultiplier;
    // hazards: the saw blades under `blades`: setLevel(level) and clear().
    static inline std::function<void(engine::GameObject& blades, int level)> setBladesLevel;
    static inline std::function<void(engine::GameObject& blades)> clearBlades;
    // hazards: the freeze caster's shared cooldown in seconds between casts.
    static inline std::function<void(float)> setFreezeCooldown;
    // hazards: puts the freeze caster on the freeze ability's object (once) before the
    // object is switched on.
    static inline std::function<void(engine::GameObject& ability)> readyFreezeCaster;
    static void resetForTests();
};

class CoinMultiplierAbility : public Ability {
public:
    static inline engine::Event<> coinMultiplierStateChangedEvent;
    // On while at least one carrier's ability is applied.
    static bool isCoinMultiplierOn() { return carriers_ > 0; }

    void applyAbility() override;
    void removeAbility() override;
    void refresh() override { multiplier_ = baseMultiplier + upgradeStep * static_cast<float>(abilityLevel()); }
    CharacterAbility getType() const override { return CharacterAbility::CoinMultiplier; }
    float multiplier() const { return multiplier_; }

    float baseMultiplier = 1.0f;
    float upgradeStep = 0.2f;

    static void resetForTests() { carriers_ = 0; }

private:
    float multiplier_ = 1.0f;
    float added_ = 0;
    bool applied_ = false;
    static inline int carriers_ = 0;
};

class DistanceMultiplierAbility : public Ability {
public:
    void applyAbility() override;
    void removeAbility() override;
    void refresh() override { multiplier_ = baseMultiplier + multiplierStep * static_cast<float>(abilityLevel()); }
    CharacterAbility getType() const override { return CharacterAbility::DistanceMultiplier; }
    float multiplier() const { return multiplier_; }

    float baseMultiplier = 1.0f;
    float multiplierStep = 1.0f;

private:
    float multiplier_ = 1.0f;
    float added_ = 0;
    bool applied_ = false;
};

class CoinMagnetAbility : public Ability {
public:
    static inline engine::Event<> coinMagnetStateChangedEvent;
    static bool isCoinMagnetOn() { return carriers_ > 0; }

    void awake() override;
    void applyAbility() override;
    void removeAbility() override;
    void refresh() override;
    CharacterAbility getType() const override { return CharacterAbility::CoinMagnetRadius; }
    float currentRadius() const { return baseRadius + upgradeStep * static_cast<float>(abilityLevel()); }

    // The magnet's sphere; it attracts only while the ability is applied (a dead
    // carrier left on the slope pulls nothing).
    engine::SphereCollider* m_collider = nullptr;
    float baseRadius = 1.5f;
    float upgradeStep = 0.25f;

    static void resetForTests() { carriers_ = 0; }

private:
    bool applied_ = false;
    static inline int carriers_ = 0;
};

class ConvertToCoinsAbility : public Ability {
public:
    void applyAbility() override;
    void removeAbility() override;
    void refresh() override;
    CharacterAbility getType() const override { return CharacterAbility::ObjectConverter; }

    engine::GameObject* blades = nullptr;
};

class FreezeAbility : public Ability {
public:
    void applyAbility() override;
    void removeAbility() override;
    void refresh() override { coolDown = defaultCooldown - upgradeStep * static_cast<float>(abilityLevel()); }
    CharacterAbility getType() const override { return CharacterAbility::Freeze; }

    float coolDown = 6.0f;
    float defaultCooldown = 6.0f;
    float upgradeStep = 1.0f;
};

}  // namespace slopes
