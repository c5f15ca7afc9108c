// Touch, key and gamepad input as the game sees it for one frame. Screen positions are in
// pixels with the origin at the bottom left and y up. The frame driver feeds raw events in;
// the mouse acts as finger 0. All connected gamepads act as one.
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
    Left, Right, Up, Down, A, D, W, S, Space, Enter, Escape, Back, F11, F12, P, Tab, Shift, Count
};

// Buttons by position on the pad (A is the bottom face button).
enum class PadButton : uint8_t {
    A, B, X, Y, Back, Start, DPadUp, DPadDown, DPadLeft, DPadRight, LeftShoulder, RightShoulder, Count
};

// What the player used last: menus show the focus only to keys and pads.
enum class InputDevice : uint8_t { Touch, Keys, Pad };

class Input {
public:
    int touchCount() const { return static_cast<int>(touches_.size()); }
    const Touch& touch(int index) const { return touches_[static_cast<size_t>(index)]; }
    const std::vector<Touch>& touches() const { return touches_; }

    bool key(Key k) const { return held_[idx(k)]; }
    bool keyDown(Key k) const { return down_[idx(k)]; }
    bool keyUp(Key k) const { return up_[idx(k)]; }
    // The device back key: Escape on a desktop, B on a pad.
    bool backPressed() const {
        return keyDown(Key::Back) || keyDown(Key::Escape) || padButtonDown(PadButton::B);
    }

    bool padButton(PadButton b) const { return padHeld_[pidx(b)]; }
    bool padButtonDown(PadButton b) const { return padDown_[pidx(b)]; }
    // The left stick, x right and y up, each -1..1, with the dead zone taken out (a stick
    // at rest reads exactly 0; just past the dead zone it reads just above 0).
    Vec2 padStick() const { return stick_; }
    int padsConnected() const { return padsConnected_; }
    InputDevice lastDevice() const { return lastDevice_; }

    // Radius of the stick's dead zone, as a fraction of its travel.
    static constexpr float STICK_DEAD_ZONE = 0.24f;

    Vec2 screenSize() const { return screen_; }
    void setScreenSize(Vec2 size) { screen_ = size; }

    // Driver side. beginFrame ages the previous frame's phases, then events for this frame arrive.
    void beginFrame();
    void touchDown(int fingerId, Vec2 position);
    void touchMove(int fingerId, Vec2 position);
    void touchUp(int fingerId, Vec2 position);
    void keyPressed(Key k);
    void keyReleased(Key k);
    void padButtonPressed(PadButton b);
    void padButtonReleased(PadButton b);
    // Raw stick position, -1..1 on each axis, x right and y up.
    void setPadStick(Vec2 raw);
    void setPadsConnected(int count) { padsConnected_ = count; }
    void clear();

private:
    static size_t idx(Key k) { return static_cast<size_t>(k); }
    static size_t pidx(PadButton b) { return static_cast<size_t>(b); }
    Touch* find(int fingerId);

    std::vector<Touch> touches_;
    std::array<bool, static_cast<size_t>(Key::Count)> held_{}, down_{}, up_{};
    std::array<bool, static_cast<size_t>(PadButton::Count)> padHeld_{}, padDown_{};
    Vec2 stick_{0};
    int padsConnected_ = 0;
    InputDevice lastDevice_ = InputDevice::Touch;
    Vec2 screen_{1080, 1920};
};

}  // namespace engine
