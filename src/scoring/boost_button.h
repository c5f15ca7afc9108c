// The shop's card for one boost: its title, what it does, its price and "You have: " +
// stock; pressing it buys one unit.
#pragma once

#include <string>

#include "persistence/stored_enums.h"
#include "platform/engine/object.h"

namespace ui {
class Label;
class Button;
}  // namespace ui

namespace slopes {

class Boost;
class KavrinDialogNote;

// The card's widgets.
struct StoreCard {
    ui::Label* title = nullptr;
    ui::Label* subtitle = nullptr;  // "You have: " + stock
    ui::Label* details = nullptr;   // what the boost does
    ui::Label* priceLabel = nullptr;
    ui::Button* buyButton = nullptr;
};

class BoostButton : public engine::Component {
public:
    static constexpr const char* COUNT_PREFIX = "You have: ";

    StoreCard storeCard;
    BoostId boostId = BoostId::shield;
    // The boost of boostId, or null when none is sold.
    Boost* boost() const;

    // Buys one unit: checks the stock limit and the price before anything is charged.
    // True when one was added.
    bool buy();
    void refresh();

    // The subtitle follows the stock while the card is shown.
    void onEnable() override { refresh(); }
    void update() override;

    static std::string outOfCoinsMessage(int price);
    static std::string stockText(int stock);

private:
    int shownStock_ = -1;
};

}  // namespace slopes
