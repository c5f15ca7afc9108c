// The slot machine: 200 coins for a character drawn at random from those not owned yet.
// The reel spins through heads, then the drawn head pops up with its name and, for a new
// character, a "NEW!" marker. It takes the coins only once they were saved, grants exactly
// one character, and refuses (charging nothing) once every character is owned.
#pragma once

#include <string>
#include <vector>

#include "characters/character_piece.h"
#include "platform/engine/event.h"
#include "platform/engine/object.h"
#include "platform/ui/button.h"
#include "platform/ui/label.h"
#include "platform/ui/model_view.h"

namespace slopes {

class Character;

class SlotMachine {
public:
    // A character not owned yet, uniformly (the shared random source); null when all are.
    static Character* getRandom();
    static int notOwnedCount();
};

// The reel: heads scrolling down behind a window, slowing to a stop.
class SlotMachineUiAnimator : public engine::Component {
public:
    static constexpr float DURATION = 1.8f;
    engine::Event<> animationComplete;
    std::vector<::ui::ModelView*> reel;  // the heads on the reel, top to bottom
    float cellHeight = 200;
    StringPiece* loader = nullptr;

    void animate();  // the "Start" trigger
    void resetToStart();
    bool running() const { return running_; }
    void update() override;

private:
    void showHead(size_t cell);
    void animationCompleted();
    bool running_ = false;
    float elapsed_ = 0;
    float travelled_ = 0;
    int nextName_ = 0;
};

class SlotMachineUI : public engine::Component {
public:
    static constexpr int CHARACTER_PRICE = 200;

    StringPiece* loader = nullptr;
    ::ui::ModelView* objectroot3D = nullptr;
    SlotMachineUiAnimator* animator = nullptr;
    ::ui::Button* buttonCollider = nullptr;
    ::ui::Label* priceLabel = nullptr;
    engine::GameObject* priceRoot = nullptr;
    ::ui::Label* nameLabel = nullptr;
    ::ui::Label* newLabel = nullptr;
    ::ui::Label* statusLabel = nullptr;  // why the machine cannot play
    ::ui::Color hasMoney{1, 0.85f, 0, 1};
    ::ui::Color notEnoughMoney{0.83f, 0, 0, 1};
    bool wasNew = false;
    int price = CHARACTER_PRICE;
    engine::GameObject* currentHeadVisual = nullptr;

    void onEnable() override;
    void onDisable() override;
    void onDestroy() override;
    // True when a character was drawn and granted by this call.
    bool UI_click();
    void load3DHead(const std::string& name);
    void animate();
    const std::string& lastDrawn() const { return drawn_; }

    static std::string priceMessage(int price) { return "The slot machine costs " + std::to_string(price) + " coins!"; }

private:
    void refreshPrice();
    void onAnimationComplete();
    void clearHead();
    std::string drawn_;
};

}  // namespace slopes
