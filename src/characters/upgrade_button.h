// An upgrade card: one ability kind's title and description, a pip per level reached, and
// the price of the next level ("MAX" at the top). Pressing it buys that level.
#pragma once

#include <array>
#include <string>
#include <vector>

#include "characters/abilities.h"
#include "characters/character_select.h"
#include "persistence/stored_enums.h"
#include "platform/ui/button.h"
#include "platform/ui/label.h"
#include "platform/ui/sprite.h"

namespace slopes {

struct StoreCard {
    ::ui::Label* title = nullptr;
    ::ui::Label* subtitle = nullptr;
    std::vector<::ui::Sprite*> pips;  // the pip bar, one per level
    PriceLabelColors* priceLabel = nullptr;
    ::ui::Button* press = nullptr;
};

class UpgradeButton : public engine::Component {
public:
    static constexpr std::array<int, 7> pricesPerTier = {0, 250, 500, 1500, 3000, 7500, 17250};
    static constexpr ::ui::Color PIP_ON{1.0f, 0.80f, 0.10f, 1};
    static constexpr ::ui::Color PIP_OFF{0.80f, 0.84f, 0.90f, 1};

    StoreCard storeCard;
    CharacterAbility ability = CharacterAbility::None;
    AbilityData* targetAbility = nullptr;
    int price = 0;

    // Subscribes and fills the card; call once its widgets are set.
    void initialize();
    void refresh();
    // True when a level was bought by this call.
    bool purchaseUpgrade();
    int level() const;
    void onDestroy() override;

    static std::string upgradeMessage(int price) { return "Upgrade costs " + std::to_string(price) + " coins!"; }

private:
    void unsubscribe();
    bool subscribed_ = false;
};

}  // namespace slopes
