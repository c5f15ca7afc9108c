// The readouts of a run while it is played: the score, the coins, the coin multiplier,
// the score multiplier and the reward multiplier; and the owned-coins label of the menus.
// Each sits on a label's holder and writes the label only when its number changed.
#pragma once

#include <cstdint>
#include <string>

#include "platform/engine/object.h"

namespace ui {
class Label;
}

namespace slopes {

class MultiplierLabelEffect;

// floor(multipliedScore), every updateInterval from the round's start to its end; "0" at
// the level's reset.
class ScoresLabel : public engine::Component {
public:
    ui::Label* label = nullptr;
    float updateInterval = 0.1f;

    void awake() override;
    void onDestroy() override;
    ~ScoresLabel() override;
    void update() override;
    void refresh();

private:
    void onLevelReset();
    void onRoundStarted() { running_ = true; }
    void onRoundEnded();
    bool running_ = false;
    float sinceRefresh_ = 0;
    int64_t shown_ = -1;
};

// The run's whole coins.
class CoinsLabelIngame : public engine::Component {
public:
    ui::Label* label = nullptr;
    void start() override { refresh(); }
    void update() override { refresh(); }
    void refresh();

private:
    int64_t shown_ = -1;
};

// "x" + the coin multiplier: shown from 1.5, popping up when it rises, shrugging or
// fading when it falls.
class CoinMultiplierLabel : public engine::Component {
public:
    ui::Label* label = nullptr;
    MultiplierLabelEffect* effect = nullptr;
    float lastSeen = 1;

    void onEnable() override;
    void update() override;
    void onMultiplierChanged(float m);
};

// "x" + the distance multiplier in force, popping on each change.
class ScoreMultiplierLabel : public engine::Component {
public:
    ui::Label* label = nullptr;
    MultiplierLabelEffect* effect = nullptr;
    float lastSeen = 1;

    void awake() override;
    void onEnable() override;
    void onDestroy() override;
    ~ScoreMultiplierLabel() override;
    void onMultiplierChanged();
};

// "X" + the reward multiplier (+ displayValueOffset).
class RewardMultiplierLabel : public engine::Component {
public:
    ui::Label* label = nullptr;
    int displayValueOffset = 0;

    void awake() override;
    void onEnable() override { refresh(); }
    void onDestroy() override;
    ~RewardMultiplierLabel() override;
    void refresh();

private:
    void onChanged(int) { refresh(); }
};

// The coins the player owns, in plain digits.
class OwnedCoinLabel : public engine::Component {
public:
    ui::Label* label = nullptr;

    void awake() override;
    void onEnable() override { refresh(); }
    void onDestroy() override;
    ~OwnedCoinLabel() override;
    void refresh();
};

}  // namespace slopes
