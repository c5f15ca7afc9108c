// The results screen's labels: the coins ("COINS " + TotalCoins, so doubling shows at
// once), the coin bonus, and the result record's text form.
#pragma once

#include "platform/engine/object.h"

namespace ui {
class Label;
}

namespace slopes {

class ResultsView : public engine::Component {
public:
    ui::Label* coinsLabel = nullptr;
    void awake() override;
    void onEnable() override { refresh(); }
    void onDestroy() override;
    ~ResultsView() override;
    void refresh();
};

class CoinBonusLabel : public engine::Component {
public:
    ui::Label* label = nullptr;
    void awake() override;
    void onEnable() override { refresh(); }
    void onDestroy() override;
    ~CoinBonusLabel() override;
    void refresh();
};

class StatsLabel : public engine::Component {
public:
    ui::Label* label = nullptr;
    void onEnable() override;
};

}  // namespace slopes
