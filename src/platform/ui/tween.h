// Tweens of a UI object's position, scale or opacity over time. A tween runs from its current
// factor towards the end of its direction: playForward() goes to `to`, playReverse() back
// to `from`. Unscaled time by default, so menu animations run while the game is paused.
#pragma once

#include <functional>

#include "platform/ui/callbacks.h"
#include "platform/ui/easing.h"
#include "platform/ui/widget.h"

namespace ui {

class Tween : public engine::Component {
public:
    enum class Style { Once, Loop, PingPong };

    float durationSeconds = 0.3f;
    // Waited at the start of each play call.
    float delaySeconds = 0;
    Ease easing = Ease::Linear;
    // When set, maps the time fraction to the value fraction instead of `easing`
    // (keyframed curves from resources).
    std::function<float(float)> curve;
    Style style = Style::Once;
    bool ignoreTimeScale = true;
    // A Once tween reached the end of its direction.
    Callbacks<> onFinished;

    void playForward() { play(true); }
    void playReverse() { play(false); }
    void play(bool forward);
    void stop() { playing_ = false; }
    // Back to the start of the current direction, applied at once.
    void resetToBeginning();
    // Jumps to a time fraction and applies it.
    void sample(float factor);

    float factor() const { return factor_; }
    bool isPlaying() const { return playing_; }
    bool playingForward() const { return forward_; }

    void update() override;

protected:
    virtual void apply(float value) = 0;
    float valueAt(float factor) const;

    float factor_ = 0;
    float delayLeft_ = 0;
    bool forward_ = true;
    bool playing_ = false;
};

class TweenPosition : public Tween {
public:
    Vec3 from{0}, to{0};
    // Tweens the object's local position from where it is to `to`, starting now.
    static TweenPosition* begin(engine::GameObject& object, float durationSeconds, Vec3 to);

protected:
    void apply(float value) override;
};

class TweenScale : public Tween {
public:
    Vec3 from{1}, to{1};
    static TweenScale* begin(engine::GameObject& object, float durationSeconds, Vec3 to);

protected:
    void apply(float value) override;
};

// Drives the widget's alpha (which also fades its children).
class TweenAlpha : public Tween {
public:
    float from = 1, to = 1;
    static TweenAlpha* begin(engine::GameObject& object, float durationSeconds, float to);

protected:
    void apply(float value) override;
};

}  // namespace ui
