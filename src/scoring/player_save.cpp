/*
 * Keeps coins, tickets and the best score in three saved records that are loaded together on first
 * use, so any accessor works before Initialize(). Coin changes pass through changeCoinAmount(),
 * which bounds, saves and then announces them.
 */
#include "scoring/player_save.h"

#include <algorithm>

#include "flow/event_manager.h"
#include "persistence/value_containers.h"
#include "platform/engine/log.h"
#include "platform/engine/trace.h"

namespace slopes {

namespace {
// Only its address matters: it identifies this subscriber to the event manager.
const char kOwner = 0;
}

void PlayerSave::load() {
    // One check stands for all three records, so they must be created and reset together.
    if (coins_) return;
    coins_ = DataContainer::create<IntContainer>("coins");
    premiumTickets_ = DataContainer::create<IntContainer>("tickets");
    localBestScore_ = DataContainer::create<LongContainer>("hiscore");
}

void PlayerSave::Initialize() {
    load();
    engine::trace::event("playerSave", {{"coins", coins()}, {"hiscore", hiscore()}, {"tickets", premiumTickets()}});
    // Removing the old subscription first keeps a repeated Initialize() from paying the gift
    // twice.
    EventManager::StopListening(KavrinEvent::DebugCoins, &kOwner, &PlayerSave::onDebugCoins);
    EventManager::StartListening(KavrinEvent::DebugCoins, &kOwner, &PlayerSave::onDebugCoins);
}

void PlayerSave::onDebugCoins() { changeCoinAmount(DEBUG_COIN_GIFT); }

int64_t PlayerSave::coins() {
    load();
    return std::max<int64_t>(0, coins_->data);
}

int32_t PlayerSave::premiumTickets() {
    load();
    // A damaged record must not owe tickets, as with coins.
    return std::max<int32_t>(0, premiumTickets_->data);
}

bool PlayerSave::changeCoinAmount(int64_t count) {
    load();
    const int32_t before = coins_->data;
    // Any change beyond the record's range ends at its edge; clamping the change first keeps
    // the 64-bit sum from overflowing.
    const int64_t delta = std::clamp<int64_t>(count, -MAX_COINS, MAX_COINS);
    // Starts from coins(), so a negative record counts as 0. A balance of 50 changed by -80 ends
    // at 0 and still returns true: callers check the funds beforehand.
    const int64_t after = std::clamp<int64_t>(coins() + delta, 0, MAX_COINS);
    coins_->data = static_cast<int32_t>(after);
    if (!coins_->save()) {
        // Memory goes back to the old balance and listeners hear nothing.
        coins_->data = before;
        engine::log::error("coins: the balance could not be saved; it stays at " + std::to_string(before));
        return false;
    }
    ownedCoinsChanged.invoke();
    return true;
}

int64_t PlayerSave::hiscore() {
    load();
    return localBestScore_->data;
}

void PlayerSave::setHiscore(int64_t score) {
    load();
    // Stored as given, even if lower; comparing is the caller's part.
    localBestScore_->data = score;
    localBestScore_->save();
}

void PlayerSave::resetForTests() {
    coins_.reset();
    premiumTickets_.reset();
    localBestScore_.reset();
    ownedCoinsChanged.clear();
    EventManager::StopListeningAll(&kOwner);
}

}  // namespace slopes
