// Keyboard and gamepad focus for every screen, with no per-screen code.
//
// The focusable buttons are the ones a finger could press right now: active buttons whose
// centre is not covered by anything else (an open dialog takes the focus with it) and that
// can be seen. Their screen order runs in rows from the top, left to right in a row.
//   - Tab and Shift+Tab move to the next and previous button in screen order (wrapping);
//     arrows, the d-pad and the left stick move to the nearest button that way.
//   - Return, space and pad A press the focused button; Escape and pad B stay the back key
//     (the back stack reads them); Start and P press the first reachable pause button.
//   - Without a valid focus (a new screen) the largest button takes it: the screen's main
//     action. A button covered by a dialog gets the focus back when the dialog goes.
//   - A button scrolled out of a scroll list's view is still reachable; focusing it scrolls
//     the list so it shows.
//   - The focus is drawn (a ring and a small lift) while the player uses keys or a pad: a
//     touch hides it, the first focus key after a touch only shows it again.
// While a run steers by arrows and pad (steeringTakesArrows), those leave the focus alone.
#pragma once

#include <functional>
#include <string>
#include <vector>

#include "platform/engine/draw2d.h"
#include "platform/engine/input.h"

namespace ui {

class Button;
class PointerHandler;

class Focus {
public:
    static Focus& get();

    // Hooks filled at boot by the game.
    // True while the arrows, d-pad and stick steer the skier.
    static inline std::function<bool()> steeringTakesArrows;
    // Names of the buttons Start and P press, the first one reachable.
    static inline std::vector<std::string> pauseButtonNames;

    // Reads this frame's keys and pad; the first live root's update calls it after touches.
    void update(const engine::Input& input);
    // Appends the ring around the focused button (after every root drew).
    void drawRing(engine::DrawList2D& list);

    Button* focused() const { return focused_; }
    bool visible() const { return visible_; }
    // The focused button, when the player can see the focus.
    bool showsOn(const Button* b) const { return visible_ && b && b == focused_; }

    enum class Move { Next, Previous, Up, Down, Left, Right };
    // Moves (or, with no valid focus, places) the focus; false when nothing is focusable.
    bool move(Move m);
    // Focuses the default button of what is on screen now; false when nothing is focusable.
    bool focusDefault();
    // Presses the focused button; false when there is none.
    bool pressFocused();
    // Puts the focus on `b` (a screen that knows where the player left off); false when a
    // finger could not press it now.
    bool focusOn(Button* b);
    void setVisible(bool on) { visible_ = on; }

    // The buttons a finger could press now, in screen order (lays out every root first).
    const std::vector<Button*>& candidates();

    void forget(const PointerHandler* h);
    void reset();

private:
    Focus();
    bool stillValid();
    void setFocused(Button* b);
    void stickStep(const engine::Input& input, bool navigate);

    Button* focused_ = nullptr;
    // The focused button a dialog covered: it takes the focus again when uncovered.
    Button* returnTo_ = nullptr;
    bool visible_ = false;
    std::vector<Button*> candidates_;
    // Stick navigation repeats while held: first step at once, then after a pause.
    int stickDir_ = -1;
    double stickNextAt_ = 0;
};

}  // namespace ui
