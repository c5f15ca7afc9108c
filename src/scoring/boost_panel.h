// The in-run boost panel: shown for five seconds from each run's start (or until the
// player dies, when it scales out), also while a head start runs; one button per boost
// that can be used now, each using one unit. While the panel is up the buttons keep their
// places: using one boost never slides the others under the player's finger.
#pragma once

#include "persistence/stored_enums.h"
#include "platform/engine/event.h"
#include "platform/engine/object.h"

namespace ui {
class Button;
class Grid;
class Label;
}  // namespace ui

namespace slopes {

class Boost;

// Shows and hides the panel.
class Boostbuttons : public engine::Component {
public:
    static constexpr float SHOW_SECONDS = 5;
    static constexpr float SCALE_SECONDS = 0.2f;

    engine::GameObject* boostUiRoot = nullptr;
    bool active = false;

    void awake() override;
    void onDestroy() override;
    ~Boostbuttons() override;
    void update() override;

    void show();
    void hide();

private:
    void onPlayerDead();
    void onGameEnded() { hideAt_ = -1; }
    void onLevelReset();
    void scaleTo(float from, float to);
    double hideAt_ = -1;  // game time of the scheduled hide; < 0 none
    bool tweening_ = false;
    float tweenFrom_ = 0, tweenTo_ = 0, tweenElapsed_ = 0;
};

// One boost's in-run button: visible exactly while the boost can be used.
class BoostButtonUi : public engine::Component {
public:
    // Raised when a button appeared or went, so the grid lays out again.
    static inline engine::Event<> BoostButtonStatusChangedEvent;

    BoostId boostId = BoostId::shield;
    ui::Button* button = nullptr;
    ui::Label* countLabel = nullptr;

    Boost* boost() const;
    // Once boostId and the widgets are set: shows the stock and follows stockCountChanged.
    void setUp();
    void UI_activate();
    void refresh();
    void onDestroy() override;
    ~BoostButtonUi() override;

private:
    Boost* subscribed_ = nullptr;
    int shownStock_ = -1;
    bool shownActivable_ = true;
    bool known_ = false;
};

// Lays the visible buttons out again whenever one comes or goes.
class BoostButonGrid : public engine::Component {
public:
    // Set when the player used a boost from the panel: the others keep their places until
    // the panel is shown again.
    static inline bool placesHeld = false;
    static void holdPlaces();
    ui::Grid* grid = nullptr;
    void onEnable() override;
    void onDisable() override;
    void onDestroy() override;
    ~BoostButonGrid() override;
    void relayout();

private:
    static inline BoostButonGrid* current_ = nullptr;
};

}  // namespace slopes
