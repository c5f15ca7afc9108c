/*
 * Turns raw touch and key events into the state of one frame. beginFrame must run before the
 * frame's events: it drops finished touches and clears movement and key edges, but keeps held
 * keys. An ended touch therefore stays readable until the next beginFrame.
 */
#include "platform/engine/input.h"

#include <algorithm>

namespace engine {

void Input::beginFrame() {
    std::erase_if(touches_, [](const Touch& t) {
        return t.phase == TouchPhase::Ended || t.phase == TouchPhase::Canceled;
    });
    for (Touch& t : touches_) {
        t.phase = TouchPhase::Stationary;
        t.deltaPosition = Vec2(0);
    }
    down_.fill(false);
    up_.fill(false);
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
}

void Input::touchMove(int fingerId, Vec2 position) {
    Touch* t = find(fingerId);
    if (!t) return;
    t->deltaPosition += position - t->position;
    t->position = position;
    // A touch that moves in its first frame stays Began, so the start is not lost.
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
    // Key repeats while held raise no new edge. A press and release within one frame leaves both
    // edges set and the key not held.
    if (!held_[idx(k)]) down_[idx(k)] = true;
    held_[idx(k)] = true;
}

void Input::keyReleased(Key k) {
    if (held_[idx(k)]) up_[idx(k)] = true;
    held_[idx(k)] = false;
}

void Input::clear() {
    touches_.clear();
    held_.fill(false);
    down_.fill(false);
    up_.fill(false);
}

}  // namespace engine
