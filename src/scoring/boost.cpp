/*
 * Keeps each boost's stock in a saved integer record and spends it one unit at a time. The
 * activate() methods first ask isActivable(), which needs stock and a free use in the current run,
 * and then go through useOne(), which counts, saves and announces. The head start and the
 * multiplier add their own effect before or after that step, depending on which value of
 * activeCount they need. A level reset gives the run's uses back but leaves the stock alone.
 */
#include "scoring/boost.h"

#include "scoring/boosts.h"

#include <algorithm>

#include "audio/audio_manager.h"
#include "course/level.h"
#include "course/level_data.h"
#include "persistence/value_containers.h"
#include "platform/engine/trace.h"
#include "scoring/distance_travelled.h"
#include "skier/controller.h"
#include "skier/skier_hooks.h"

namespace slopes {

IntContainer& Boost::stock() {
    // Created on first use because the record's path contains id, which must be set by then; a
    // later change of id would not move the container.
    if (!stockContainer_) stockContainer_ = DataContainer::create<IntContainer>(MySavePath());
    return *stockContainer_;
}

int Boost::inStockCount() { return std::max(0, stock().data); }

void Boost::setInStockCount(int count) {
    stock().data = std::clamp(count, 0, STOCK_CEILING);
    stock().save();
    stockCountChanged.invoke();
}

std::string Boost::MySavePath() const { return PATH + std::to_string(static_cast<int>(id)); }

bool Boost::isActivable() { return inStockCount() > 0 && activeCount < maxActivationsOnRound; }

void Boost::addToInventory(int n) {
    // Summed wide so a huge n cannot wrap.
    const long long sum = static_cast<long long>(inStockCount()) + n;
    // With 9990 in stock, adding 20 gives 10010 and stores 9999; a negative n stops at 0.
    setInStockCount(static_cast<int>(std::clamp<long long>(sum, 0, STOCK_CEILING)));
}

void Boost::useOne() {
    // Raised before the stock is saved, since setInStockCount() fires stockCountChanged and its
    // listeners ask isActivable(), which must already include this use.
    activeCount += 1;
    setInStockCount(inStockCount() - 1);
    engine::trace::event("boostActivated", {{"id", toString(id)}, {"activeCount", activeCount},
                                            {"stock", inStockCount()}});
    boostActivated.invoke(id);
    // The skier's camera rig listens there.
    SkierHooks::boostActivated.invoke(id);
}

bool Boost::activate() {
    if (!isActivable()) return false;
    useOne();
    return true;
}

bool HeadStartBoost::activate() {
    if (!isActivable()) return false;
    // Counted first: the distance grows with each use in the run.
    Controller::headstartDistance = distance * static_cast<float>(activeCount + 1);
    Controller::headstarting = true;
    LevelData::onHeadStartActivated();
    // Last, so headstartDistance and headstarting are set before boostActivated is raised.
    useOne();
    return true;
}

bool ScoreMultiplierBoost::activate() {
    if (!isActivable()) return false;
    useOne();
    AudioManager::playEffect(AudioID::enableMultiplier);
    // useOne() has already counted this use, so 1 means the run's first: it adds 5, and a second
    // use adds 1 more.
    DistanceTravelled::addMultiplier(activeCount == 1 ? FIRST_USE_MULTIPLIER : FURTHER_USE_MULTIPLIER);
    return true;
}

void Boost::awake() {
    Level::levelReset.remove(this, &Boost::onLevelReset);
    Level::levelReset.add(this, &Boost::onLevelReset);
}

void Boost::onDestroy() {
    Level::levelReset.remove(this, &Boost::onLevelReset);
    // Gone from the list, so listeners can tell a live boost from a destroyed one.
    if (Boosts::instance) std::erase(Boosts::instance->boosts, this);
}

Boost::~Boost() { onDestroy(); }

void Boost::onLevelReset() {
    activeCount = 0;
    // The stock is unchanged, but a boost that had reached its limit for the run may be usable
    // again.
    stockCountChanged.invoke();
}

}  // namespace slopes
