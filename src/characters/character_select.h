// The character select screen: a carousel of one button per roster character (its 3D head,
// name and price; a buy button and a locked look while not owned; white, or yellow when
// selected), the selected character turning above it, and what goes with buying.
#pragma once

#include <array>
#include <climits>
#include <string>
#include <vector>

#include "characters/character_piece.h"
#include "platform/engine/event.h"
#include "platform/engine/object.h"
#include "platform/ui/button.h"
#include "platform/ui/label.h"
#include "platform/ui/model_view.h"
#include "platform/ui/scroll_list.h"
#include "platform/ui/sprite.h"

namespace slopes {

class Character;

// A price in gold while the player can pay it, in red when not (and for "MAX"); looks
// again whenever the coins change while enabled.
class PriceLabelColors : public engine::Component {
public:
    static constexpr ::ui::Color CAN_AFFORD{1, 0.85f, 0, 1};
    static constexpr ::ui::Color CANNOT_AFFORD{0.83f, 0, 0, 1};
    static constexpr int MAX_PRICE = INT_MAX;  // shown as "MAX"

    ::ui::Label* label = nullptr;

    void setPrice(int price);
    int price() const { return price_; }
    bool affordable() const;
    void refresh();
    void onEnable() override;
    void onDisable() override;

private:
    int price_ = 0;
};

// Centring a carousel entry in the scroll list above it (a spring of strength 6).
class CenterSelected : public engine::Component {
public:
    static constexpr float SPRING = 6;
    void center();
};

class CenterOnCall : public engine::Component {
public:
    void centerOnThis();
};

// Jumps a list to a given entry at once.
class CenterOnChildImmediate : public engine::Component {
public:
    ::ui::ScrollList* list = nullptr;
    void CenterOn(engine::Transform& target);
    // The active entry nearest the centre, allowing for the list's momentum.
    engine::GameObject* Recenter();
};

// Remembers the selected entry and, each time it is enabled after a level reset, puts the
// list back on it at once (the carousel never opens on a stale place).
class CenterImmediate : public engine::Component {
public:
    static inline bool recenterOnEnable = true;
    CenterOnChildImmediate* centerer = nullptr;
    void awake() override;
    void onEnable() override;
    void onDestroy() override;
    engine::Transform* remembered() const { return target_; }

private:
    void onSelectionTransform(engine::Transform* t) { target_ = t; }
    engine::Transform* target_ = nullptr;
};

class CharacterSelectButton : public engine::Component {
public:
    // How far the carousel's heads are turned from straight on.
    static constexpr float HEAD_YAW_DEGREES = 24;
    static inline engine::Event<> boughtCharacterEvent;
    static inline engine::Event<engine::Transform*> selectionTransformChanged;

    StringPiece* piece = nullptr;       // loads the head
    ::ui::ModelView* head = nullptr;    // shows it
    ::ui::Widget* placeholder = nullptr;  // shown when no head could be loaded
    ::ui::Button* button = nullptr;
    ::ui::Button* buyButton = nullptr;
    PriceLabelColors* priceLabel = nullptr;
    ::ui::Sprite* background = nullptr;
    ::ui::Label* nameLabel = nullptr;
    ::ui::Widget* ownedMark = nullptr;
    ::ui::Color colorUnselected{1, 1, 1, 1};
    ::ui::Color colorSelected{1.0f, 0.86f, 0.25f, 1};
    CenterSelected* centerSelected = nullptr;
    Character* character = nullptr;

    void load(Character& c);
    // Selects an owned character; a locked one only plays the locked sound.
    void UI_Click();
    // True when the character was bought by this call.
    bool UI_BuyCharacter();
    bool selected() const;
    bool headLoaded() const { return headObject_ != nullptr; }
    void onDestroy() override;

    static std::string buyMessage(int price) { return "This character costs " + std::to_string(price) + " coins!"; }

private:
    void refreshSelection();
    void refreshOwned();
    void unsubscribe();
    engine::GameObject* headObject_ = nullptr;
    Character* subscribed_ = nullptr;
    bool wasSelected_ = false;
};

// The screen: one button per roster character, in roster order, under the scroll list.
class CharacterSelect : public engine::Component {
public:
    static inline CharacterSelect* Instance = nullptr;
    ::ui::ScrollList* m_scrollView = nullptr;
    ::ui::Widget* scrollPanel = nullptr;
    CenterImmediate* centerImmediate = nullptr;
    std::vector<CharacterSelectButton*> buttons;

    // Builds the buttons (once) for the roster as it stands.
    void populate();
    CharacterSelectButton* buttonFor(std::string_view name) const;
    void awake() override;
    void start() override;
    void onDestroy() override;
};

// The selected character's head and name; with a body, the whole skier on its skis.
class SelectedCharacterUI : public engine::Component {
public:
    ::ui::ModelView* view = nullptr;
    ::ui::Label* nameLabel = nullptr;
    engine::GameObject* pivot = nullptr;  // what turns
    bool showBody = true;
    engine::GameObject* currentVisual = nullptr;

    void awake() override;
    void onDestroy() override;
    void refresh();
};

// Turns the preview with a drag (and slowly by itself while left alone); a new selection
// puts it back as it was.
class RotatePlayer : public engine::Component {
public:
    float rotateMultiplier = 90;
    float idleDegreesPerSecond = 24;
    engine::GameObject* target = nullptr;
    ::ui::ModelView* view = nullptr;

    void awake() override;
    void onDestroy() override;
    void update() override;
    void drag(::ui::Vec2 screenDelta);
    bool dragging = false;

private:
    void restore();
    engine::Quat recorded_{1, 0, 0, 0};
};

// Pops the preview in when a character is bought.
class ObjectRootScaleIn : public engine::Component {
public:
    static constexpr float DURATION = 0.5f;
    void awake() override;
    void onDestroy() override;
    void play();
};

// The celebration: confetti bursting from the preview, then gone.
class BuyEffectHandler : public engine::Component {
public:
    float angle = 0;
    float speed = 900;  // design units per second
    std::vector<::ui::Sprite*> particles;

    void awake() override;
    void onDestroy() override;
    void play();
    void update() override;
    bool alive() const;

private:
    struct Motion {
        ::ui::Vec2 position{0}, velocity{0};
        float life = 0, spin = 0;
    };
    std::vector<Motion> motion_;
};

// Builds the select screen's contents under `screen` (the flow's shell: title, back, shop).
void buildCharacterSelectScreen(engine::GameObject& screen);
// The selected character turning on the main menu, between the title and PLAY.
void buildMainMenuCharacter(engine::GameObject& screen);
// A preview of a character: skis, body and head, feet at the origin, facing +Z.
engine::GameObject* buildCharacterPreview(engine::World& world, std::string_view name, bool withBody);

}  // namespace slopes
