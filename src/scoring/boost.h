// One-run aids bought with coins and kept in stock: the shield (one hit absorbed), the
// head start (a rush far down the slope, invulnerable) and the score multiplier. One
// component per boost; using one announces it on boostActivated, and the skier, shield,
// camera, course and missions react.
//
// Stock is one integer record per boost, "boost" + id ("boost0" the shield, "boost1" the
// head start, "boost2" the score multiplier). Prices, shop texts and limits are authored
// in the resource "Boosts" (boosts.cpp).
#pragma once

#include <memory>
#include <string>

#include "persistence/stored_enums.h"
#include "persistence/value_containers.h"
#include "platform/engine/event.h"
#include "platform/engine/object.h"

namespace slopes {


class Boost : public engine::Component {
public:
    static constexpr const char* PATH = "boost";
    // Whatever the authored limit says, a stock stays within the record's range.
    static constexpr int STOCK_CEILING = 9999;

    // A boost was used.
    static inline engine::Event<BoostId> boostActivated;
    // Its stock or usability may have changed.
    engine::Event<> stockCountChanged;

    BoostId id = BoostId::shield;
    std::string description;     // the shop card's title
    std::string subtitle;        // what it does, on the shop card
    int maxActivationsOnRound = 1;
    int price = 0;
    int maxStock = 99;           // most a player may keep
    int activeCount = 0;         // uses in the current run

    int inStockCount();
    void setInStockCount(int count);
    std::string MySavePath() const;
    bool isActivable();
    bool isStockFull() { return inStockCount() >= maxStock; }
    // Uses one unit when isActivable(); false (nothing changes) otherwise.
    virtual bool activate();
    virtual int getPrice() { return price; }
    const std::string& getDescription() const { return description; }
    void addToInventory(int n);

    void awake() override;
    void onDestroy() override;
    ~Boost() override;

protected:
    // The steps every boost shares: count the use, take one from stock, announce.
    void useOne();

private:
    void onLevelReset();
    IntContainer& stock();
    std::unique_ptr<IntContainer> stockContainer_;
};

class HeadStartBoost : public Boost {
public:
    float distance = 500;
    bool activate() override;
};

class ScoreMultiplierBoost : public Boost {
public:
    // Added to the distance multiplier by the run's first use, and by each further one.
    static constexpr float FIRST_USE_MULTIPLIER = 5;
    static constexpr float FURTHER_USE_MULTIPLIER = 1;
    bool activate() override;
};

}  // namespace slopes
