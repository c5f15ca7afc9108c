// The continue offer on the end-of-run screen: which buttons show, their cost label, the
// fade-in, and the tap area that skips the wait.
#pragma once

#include <functional>
#include <string>

#include "platform/engine/object.h"

namespace slopes {

class ContinueFade : public engine::Component {
public:
    // Authored: the curve over 0..1 and its length.
    std::function<float(float)> fadeInCurve = [](float t) { return t; };
    float fadeDuration = 3.0f;
    float maxAlpha = 1;
    // The sprite's opacity (the widget's alpha).
    float alpha = 1;

    void initialize();
    void startFadeIn();
    bool running() const { return running_; }
    void onEnable() override;
    void onDisable() override;
    void update() override;

private:
    bool running_ = false;
    double startTime_ = 0;
    float progress_ = 0;
    float nextAlpha_ = 0;
};

class ContinueAvailability : public engine::Component {
public:
    engine::GameObject* adButton = nullptr;
    engine::GameObject* coinButton = nullptr;
    engine::GameObject* adButtonDisabled = nullptr;
    engine::GameObject* coinButtonDisabled = nullptr;
    engine::GameObject* otherVisuals = nullptr;
    ContinueFade* fade = nullptr;

    // Each time the offer is shown.
    void onEnable() override;
    void refresh();
};

class ContinueButton : public engine::Component {
public:
    std::function<void(const std::string&)> coinCostLabel;  // writes the label's text
    void start() override;
    void UI_continueByAd();
    void UI_continueByCoins();
};

class SkipEndGameWait : public engine::Component {
public:
    void UI_onTap();
};

}  // namespace slopes
