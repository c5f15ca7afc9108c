// The daily challenge screen: the day's word, the letters collected, one card per streak
// day with its reward and a tick, and the countdown to local midnight.
#pragma once

#include <array>
#include <string>

#include "platform/engine/object.h"
#include "platform/engine/routine.h"

namespace ui {
class Label;
class Sprite;
}  // namespace ui

namespace slopes {

class DailyChallengeRewardCard : public engine::Component {
public:
    ::ui::Label* rewardLabel = nullptr;
    ::ui::Sprite* completedCheckBox = nullptr;
    ::ui::Label* dayTitleLabel = nullptr;
    void setReward(int coins);
    void setTitle(const std::string& title);
    void setCompleted(bool complete);
};

class DailyChallengeUi : public engine::Component {
public:
    ::ui::Label* timeLeftLabel = nullptr;
    std::array<DailyChallengeRewardCard*, 5> cards{};
    ::ui::Label* allLetters = nullptr;
    ::ui::Label* collectedLetters = nullptr;

    // Titles and rewards of the cards; subscribes to new words.
    void setUp();
    void onEnable() override;
    void onDisable() override;
    void onDestroy() override;
    void updateTicks();
    void refreshCountdown();

private:
    engine::Routine countdown();
    void onNewWord(const std::string& word);
};

void buildDailyChallengeScreen(engine::GameObject& screen);

}  // namespace slopes
