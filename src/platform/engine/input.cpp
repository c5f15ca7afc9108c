/*
 * Turns raw device events into the state the game reads for one frame. beginFrame must run before
 * a frame's events: it clears the one-frame flags, while held keys, buttons and the stick carry
 * over. Events then update touches by finger id and note which device was used last.
 */
#include "platform/engine/input.h"

#include <algorithm>

namespace engine {

void Input::beginFrame() {
    // An ended touch stays visible until the next frame begins. It is dropped before the loop
    // below, which would otherwise turn it Stationary.
    std::erase_if(touches_, [](const Touch& t) {
        return t.phase == TouchPhase::Ended || t.phase == TouchPhase::Canceled;
    });
    for (Touch& t : touches_) {
        t.phase = TouchPhase::Stationary;
        t.deltaPosition = Vec2(0);
    }
    down_.fill(false);
    up_.fill(false);
    padDown_.fill(false);
}

Touch* Input::find(int fingerId) {
    for (Touch& t : touches_)
        if (t.fingerId == fingerId) return &t;
    return nullptr;
}

void Input::touchDown(int fingerId, Vec2 position) {
    if (Touch* t = find(fingerId)) {
        t->position = position;
        return;
    }
    touches_.push_back(Touch{fingerId, position, Vec2(0), TouchPhase::Began});
    lastDevice_ = InputDevice::Touch;
}

void Input::touchMove(int fingerId, Vec2 position) {
    Touch* t = find(fingerId);
    if (!t) return;
    // Several moves in one frame add up: 10 to 14 to 20 leaves a delta of 10.
    t->deltaPosition += position - t->position;
    t->position = position;
    if (t->phase != TouchPhase::Began) t->phase = TouchPhase::Moved;
}

void Input::touchUp(int fingerId, Vec2 position) {
    Touch* t = find(fingerId);
    if (!t) return;
    t->deltaPosition += position - t->position;
    t->position = position;
    t->phase = TouchPhase::Ended;
}

void Input::keyPressed(Key k) {
    // Repeated presses of a key already held raise no second keyDown.
    if (!held_[idx(k)]) down_[idx(k)] = true;
    held_[idx(k)] = true;
    // Fullscreen and screenshot keys say nothing about how the player plays.
    if (k != Key::F11 && k != Key::F12) lastDevice_ = InputDevice::Keys;
}

void Input::keyReleased(Key k) {
    if (held_[idx(k)]) up_[idx(k)] = true;
    held_[idx(k)] = false;
}

void Input::padButtonPressed(PadButton b) {
    if (!padHeld_[pidx(b)]) padDown_[pidx(b)] = true;
    padHeld_[pidx(b)] = true;
    lastDevice_ = InputDevice::Pad;
}

void Input::padButtonReleased(PadButton b) { padHeld_[pidx(b)] = false; }

void Input::setPadStick(Vec2 raw) {
    raw = glm::clamp(raw, Vec2(-1), Vec2(1));
    const float length = glm::length(raw);
    // Written as a negation so that a NaN length also reads as centred.
    if (!(length > STICK_DEAD_ZONE)) {
        stick_ = Vec2(0);
        return;
    }
    // Radial dead zone, rescaled so the live range starts at 0 and ends at full travel.
    const float live = std::min(1.0f, (length - STICK_DEAD_ZONE) / (1.0f - STICK_DEAD_ZONE));
    // A raw (0.62, 0) gives live = 0.38 / 0.76 = 0.5 and a stick of (0.5, 0); a corner (1, 1) is
    // capped to length 1.
    stick_ = raw * (live / length);
    lastDevice_ = InputDevice::Pad;
}

// Held keys are dropped without a keyUp; the last device, pad count and screen size stay.
void Input::clear() {
    touches_.clear();
    held_.fill(false);
    down_.fill(false);
    up_.fill(false);
    padHeld_.fill(false);
    padDown_.fill(false);
    stick_ = Vec2(0);
}

}  // namespace engine
