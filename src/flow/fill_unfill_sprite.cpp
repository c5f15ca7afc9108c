/*
 * Runs the wipe as one coroutine: onInitiate resets the fill and starts cover(), which steps up to
 * 1, raises fullHiddenEvent and steps back to 0. The fill is the progress that ends each loop, and
 * the widget's alpha follows it. Input stays blocked from the start until the fill is back at 0 or
 * the component is disabled.
 */
#include "flow/fill_unfill_sprite.h"

#include <algorithm>

#include "audio/audio_manager.h"
#include "flow/event_manager.h"
#include "flow/kavrin_game.h"
#include "platform/engine/trace.h"
#include "platform/engine/world.h"
#include "platform/ui/accessibility.h"
#include "ui/widget_bridge.h"

namespace slopes {

void FillUnfillSprite::onEnable() {
    // Removing first keeps a repeated enable from subscribing twice.
    EventManager::StopListening(KavrinEvent::InitiateStateChange, this, &FillUnfillSprite::onInitiate);
    EventManager::StartListening(KavrinEvent::InitiateStateChange, this, &FillUnfillSprite::onInitiate);
}

void FillUnfillSprite::onDisable() {
    EventManager::StopListening(KavrinEvent::InitiateStateChange, this, &FillUnfillSprite::onInitiate);
    // A stopped coroutine never reaches its own last lines, so the fill, the block and the routine
    // id are reset here.
    stopAllRoutines();
    running_ = 0;
    setFill(0);
    blocking_ = false;
    WidgetBridge::setBlocking(gameObject(), false);
}

void FillUnfillSprite::setFill(float f) {
    fill_ = std::clamp(f, 0.0f, 1.0f);
    // Only the alpha is scaled, so the loops still run to a fill of 1, shown as 0.55 with reduced
    // motion.
    WidgetBridge::setAlpha(gameObject(), reduced_ ? fill_ * REDUCED_PEAK_ALPHA : fill_);
}

void FillUnfillSprite::step(float direction) {
    // At 0.08 a frame covering takes 13 frames; with reduced motion at 60 frames a second it takes
    // 8.
    const float delta = reduced_ ? world().time().unscaledDeltaTime / REDUCED_FADE_SECONDS : increment;
    setFill(fill_ + direction * delta);
}

void FillUnfillSprite::onInitiate() {
    if (running_) stopRoutine(running_);
    AudioManager::playEffect(AudioID::TransitionIn);
    blocking_ = true;
    WidgetBridge::setBlocking(gameObject(), true);
    // Read once per wipe, so a setting changed midway does not mix the two step sizes.
    reduced_ = ::ui::Accessibility::reducedMotion;
    setFill(0);
    engine::trace::event("transitionWipe", {{"reducedMotion", reduced_},
                                            {"peakAlpha", reduced_ ? REDUCED_PEAK_ALPHA : 1.0f}});
    running_ = startRoutine(cover());
}

engine::Routine FillUnfillSprite::cover() {
    while (fill_ < 1) {
        co_await engine::WaitFrame{};
        step(1);
    }
    // Both states are read before fullHiddenEvent, because its listeners commit the change.
    GameState* current = KavrinGame::currentState();
    GameState* next = KavrinGame::nextState();
    if (current && next && current->id() == GameStateID::PostGame && next->id() == GameStateID::PreGame) {
        fullHiddenEvent.invoke();
        co_await engine::WaitUnscaledSeconds{reduced_ ? 0.1f : 0.6f};
        co_await uncover();
    } else {
        co_await engine::WaitUnscaledSeconds{reduced_ ? 0.08f : 0.25f};
        // Uncovering starts, then the commit.
        AudioManager::playEffect(AudioID::TransitionOut);
        fullHiddenEvent.invoke();
        while (fill_ > 0) {
        co_await engine::WaitFrame{};
        step(-1);
    }
        blocking_ = false;
        WidgetBridge::setBlocking(gameObject(), false);
    }
    // Zero tells the next onInitiate that there is no routine to stop.
    running_ = 0;
}

engine::Routine FillUnfillSprite::uncover() {
    AudioManager::playEffect(AudioID::TransitionOut);
    setFill(1);
    while (fill_ > 0) {
        co_await engine::WaitFrame{};
        step(-1);
    }
    blocking_ = false;
    WidgetBridge::setBlocking(gameObject(), false);
}

}  // namespace slopes
