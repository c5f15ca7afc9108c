// The two rewards an ad pays outside a run: doubling the finished run's coins on the
// results screen, and the menu's offer of coins for watching an ad.
#pragma once

#include "platform/engine/object.h"

namespace ui {
class Button;
}

namespace slopes {

// The results screen's "double the coins" button.
class DoubleCoinsWithAd : public engine::Component {
public:
    engine::GameObject* activeButton = nullptr;
    engine::GameObject* disabledButton = nullptr;

    void onEnable() override;
    void onDisable() override;
    void UI_doubleCoinsWithAd();
    void reward();
    bool isActive() const { return active_; }

private:
    void setLook(bool active);
    bool active_ = false;
};

// The menu's coin offer, shown in place of the logo on every third qualifying showing.
class OfferEarnCoins : public engine::Component {
public:
    static constexpr int MIN_COINS = 100;
    static constexpr int MAX_COINS = 500;
    static inline bool gameStartedSinceLast = false;

    int activationCount = 0;
    engine::GameObject* logo = nullptr;
    engine::GameObject* offer = nullptr;
    bool clicked = false;

    void onEnable() override;
    // The reward is paid when the ad closes even if the menu was left meanwhile.
    void onDestroy() override;
    void UI_watchAd();
    void giveCoins();
    int lastReward() const { return lastReward_; }

private:
    void showOffer(bool on);
    int lastReward_ = 0;
};

}  // namespace slopes
