/*
 * Runs two timed routines side by side, one for the lights and one for the label. Starting,
 * enabling and disabling all pass through hideAll(), so each show begins dark.
 */
#include "scoring/more_coins_effects.h"

#include "audio/audio_manager.h"

namespace slopes {

void MoreCoinsEffects::hideAll() {
    for (engine::GameObject* o : effects)
        if (o) o->setActive(false);
    if (blinkingLabel) blinkingLabel->setActive(false);
}

void MoreCoinsEffects::onDisable() {
    stopAllRoutines();
    hideAll();
}

void MoreCoinsEffects::playEffects() {
    // Checked first, so a hidden counter does not play the sound either.
    if (!gameObject().activeInHierarchy()) return;
    // A repeated call restarts the show instead of running two sets of routines over the same
    // objects.
    stopAllRoutines();
    hideAll();
    AudioManager::playEffect(AudioID::Attention);
    startRoutine(lights());
    startRoutine(blink());
}

engine::Routine MoreCoinsEffects::lights() {
    // The count is taken once, so the list must not shrink while the routine runs.
    const size_t n = effects.size();
    auto set = [this](size_t i, bool on) {
        if (effects[i]) effects[i]->setActive(on);
    };
    // One round takes 4n - 1 steps: three lights need 11 steps, or 0.55 s.
    for (int round = 0; round < 2; ++round) {
        for (size_t i = 0; i < n; ++i) {
            set(i, true);
            co_await engine::WaitSeconds{LIGHT_STEP_SECONDS};
        }
        // Off from the first, leaving the last one lit.
        for (size_t i = 0; i + 1 < n; ++i) {
            set(i, false);
            co_await engine::WaitSeconds{LIGHT_STEP_SECONDS};
        }
        // The index is unsigned, so it is tested before it is decremented and stops after 0
        // without wrapping.
        for (size_t i = n; i-- > 0;) {
            set(i, true);
            co_await engine::WaitSeconds{LIGHT_STEP_SECONDS};
        }
        for (size_t i = n; i-- > 0;) {
            set(i, false);
            co_await engine::WaitSeconds{LIGHT_STEP_SECONDS};
        }
    }
    hideAll();
}

engine::Routine MoreCoinsEffects::blink() {
    for (int i = 0; i < 4; ++i) {
        if (blinkingLabel) blinkingLabel->setActive(true);
        co_await engine::WaitSeconds{BLINK_ON_SECONDS};
        if (blinkingLabel) blinkingLabel->setActive(false);
        co_await engine::WaitSeconds{BLINK_OFF_SECONDS};
    }
}

}  // namespace slopes
