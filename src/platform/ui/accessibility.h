// Player comfort settings the widget kit and the game read: reduced motion and the text
// size. The game loads them from its save records at start and sets them here.
#pragma once

namespace ui {

struct Accessibility {
    // No camera shake or flashes, short tweens, small rolls, results shown at once.
    static inline bool reducedMotion = false;
    // Large text: every label's font grows by LARGE_TEXT_SCALE, then shrinks back as far
    // as its rect needs (never below the normal size unless it shrank there before).
    static inline bool largeText = false;
    static constexpr float LARGE_TEXT_SCALE = 1.25f;
    // One-shot tweens run this much of their time with reduced motion.
    static constexpr float REDUCED_TWEEN_FRACTION = 0.35f;

    static float textScale() { return largeText ? LARGE_TEXT_SCALE : 1.0f; }
    static float tweenTimeScale() { return reducedMotion ? REDUCED_TWEEN_FRACTION : 1.0f; }
};

}  // namespace ui
