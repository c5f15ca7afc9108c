// Draws the eye to the coins owned when a purchase was refused: a row of lights runs
// along the coin counter and back, twice, while a label blinks four times.
#pragma once

#include <vector>

#include "platform/engine/object.h"
#include "platform/engine/routine.h"

namespace slopes {

class MoreCoinsEffects : public engine::Component {
public:
    static constexpr float LIGHT_STEP_SECONDS = 0.05f;
    static constexpr float BLINK_ON_SECONDS = 0.5f;
    static constexpr float BLINK_OFF_SECONDS = 0.333f;

    std::vector<engine::GameObject*> effects;  // the lights, in order
    engine::GameObject* blinkingLabel = nullptr;

    // Only while shown.
    void playEffects();

    void onEnable() override { hideAll(); }
    void onDisable() override;

private:
    void hideAll();
    engine::Routine lights();
    engine::Routine blink();
};

}  // namespace slopes
