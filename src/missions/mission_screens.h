// The missions screen: three cards (text, tick, skip button with its price) that slide
// out and back in when a complete set is renewed, the set number, and the reward shown
// for finishing the set. Also the main menu's badge with the current multiplier.
#pragma once

#include <array>
#include <string>

#include "platform/engine/math.h"
#include "platform/engine/object.h"
#include "platform/engine/routine.h"

namespace ui {
class Label;
class Sprite;
class Button;
class Widget;
}  // namespace ui

namespace slopes {

class Mission;

class MissionCard : public engine::Component {
public:
    static constexpr float TWEAK_TO_GET_OFF_SCREEN = 20.0f;
    static constexpr float tweenDuration = 0.333f;
    static constexpr float SCREEN_WIDTH = 1080.0f;

    ::ui::Label* infoLabel = nullptr;
    ::ui::Sprite* checkmarkSprite = nullptr;
    engine::GameObject* skipButtonRoot = nullptr;
    ::ui::Label* skipCostLabel = nullptr;
    float targetWidth = 960;
    int myMission = -1;  // slot 0..2

    engine::Vec2 entryPosition{0}, idlePosition{0}, exitPosition{0};

    void setContent(int slot);
    void refresh() { setContent(myMission); }
    void setToIdle();
    void playEnter();
    void playExit();
    void UI_PlayExitAnimation();
    void UI_skipMission();
    bool sliding() const { return tweenRunning_; }
    bool renewing() const { return renewing_; }

    void awake() override;
    void onEnable() override;
    void onDisable() override;
    void update() override;

private:
    void preparePositions();
    void updateSkipButton();
    void startTween(engine::Vec2 from, engine::Vec2 to);
    engine::Routine renewal();
    ::ui::Widget* widget_ = nullptr;
    bool prepared_ = false;
    bool tweenRunning_ = false;
    bool renewing_ = false;
    float tweenTime_ = 0;
    engine::Vec2 from_{0}, to_{0};
};

class MissionListUI : public engine::Component {
public:
    std::array<MissionCard*, 3> cards{};

    void onEnable() override;
    void onDisable() override;
    // The set-completion sequence (not during a run).
    void check();
    bool renewing() const { return renewing_; }

private:
    void onForcedComplete();
    engine::Routine delayedCheck();
    engine::Routine renewal(bool allDone);
    bool renewing_ = false;
};

// "MISSION SET NUMBER {0}".
class MissionSetLabel : public engine::Component {
public:
    ::ui::Label* label = nullptr;
    int displayValueOffset = 1;
    std::string format = "MISSION SET NUMBER {0}";
    void onEnable() override;
    void onDisable() override;
    void updateText();

private:
    void onChanged(int) { updateText(); }
};

class RewardContainer : public engine::Component {
public:
    engine::GameObject* multiplierRewardRoot = nullptr;
    engine::GameObject* allCompleteRoot = nullptr;
    void awake() override;
    void onEnable() override;
    void onDestroy() override;
    void refresh();

private:
    void onChanged(int) { refresh(); }
};

// A full-screen reward overlay that fades its background in and out.
class RewardUI : public engine::Component {
public:
    ::ui::Sprite* background = nullptr;
    engine::GameObject* rewardVisualization = nullptr;
    ::ui::Widget* screenCollider = nullptr;
    float tweenDuration = 0.25f;
    void onEnable() override;
    void update() override;
    void fadeIn();
    void fadeOut();
    void showReward();
    void UI_dismiss();

private:
    float alpha_ = 0, target_ = 0;
};

// The missions screen's content under `screen` and the main menu's badge.
void buildMissionsScreen(engine::GameObject& screen);
void buildRewardMultiplierBadge(engine::GameObject& menu);
// The set number and three smaller cards under another screen at `position` (the pause
// screen); names start with `prefix`.
void buildMissionListPanel(engine::GameObject& screen, engine::Vec2 position, const std::string& prefix);

}  // namespace slopes
