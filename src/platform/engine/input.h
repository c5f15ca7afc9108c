// Touch and key input as the game sees it for one frame. Screen positions are in pixels
// with the origin at the bottom left and y up. The frame driver feeds raw events in;
// the mouse acts as finger 0.
#pragma once

#include <array>
#include <cstdint>
#include <vector>

#include "platform/engine/math.h"

namespace engine {

enum class TouchPhase : uint8_t { Began, Moved, Stationary, Ended, Canceled };

struct Touch {
    int fingerId = 0;
    Vec2 position{0};
    Vec2 deltaPosition{0};
    TouchPhase phase = TouchPhase::Began;
};

enum class Key : uint8_t {
    Left, Right, Up, Down, A, D, W, S, Space, Enter, Escape, Back, F11, F12, P, Count
};

class Input {
public:
    int touchCount() const { return static_cast<int>(touches_.size()); }
    const Touch& touch(int index) const { return touches_[static_cast<size_t>(index)]; }
    const std::vector<Touch>& touches() const { return touches_; }

    bool key(Key k) const { return held_[idx(k)]; }
    bool keyDown(Key k) const { return down_[idx(k)]; }
    bool keyUp(Key k) const { return up_[idx(k)]; }
    // The device back key: Escape on a desktop.
    bool backPressed() const { return keyDown(Key::Back) || keyDown(Key::Escape); }

    Vec2 screenSize() const { return screen_; }
    void setScreenSize(Vec2 size) { screen_ = size; }

    // Driver side. beginFrame ages the previous frame's phases, then events for this frame arrive.
    void beginFrame();
    void touchDown(int fingerId, Vec2 position);
    void touchMove(int fingerId, Vec2 position);
    void touchUp(int fingerId, Vec2 position);
    void keyPressed(Key k);
    void keyReleased(Key k);
    void clear();

private:
    static size_t idx(Key k) { return static_cast<size_t>(k); }
    Touch* find(int fingerId);

    std::vector<Touch> touches_;
    std::array<bool, static_cast<size_t>(Key::Count)> held_{}, down_{}, up_{};
    Vec2 screen_{1080, 1920};
};

}  // namespace engine
