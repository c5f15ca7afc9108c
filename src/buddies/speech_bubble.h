// Speech bubbles over the skiers of the chain: when a buddy joins, its bubble tells what
// it brings (its multiplier, or a picture of its ability) for three seconds; whenever a
// skier of the chain dies, every bubble shows a sad face, and the dead skier's bubble
// stays where it fell. Pure presentation: nothing in the run changes.
//
// The bubble is a widget on the shared "SpeechBubbles" canvas that follows a point in
// the world (the skier's bubble root, above its head) on screen.
#pragma once

#include <string_view>
#include <vector>

#include "platform/engine/object.h"
#include "platform/engine/routine.h"

namespace ui {
class Label;
class TweenScale;
class Widget;
}  // namespace ui

namespace slopes {

class Follower;

class SpeechBubble : public engine::Component {
public:
    static constexpr float scaleDuration = 0.25f;
    enum class Picture { treeToCoin = 1, coinMagnet = 2, freeze = 3 };

    // Builds the bubble's widgets on the shared canvas; the root starts hidden.
    static SpeechBubble* create(engine::World& world);

    // Once: remembers the scale, gathers the emojis, makes the pop-in.
    void Init();
    void lateUpdate() override;

    void showSingleEmoji(engine::GameObject* face);
    void showText(std::string_view content, bool coin);
    // A second, smaller line under the text saying what the number does ("COINS +2");
    // empty: none.
    void showCaption(std::string_view caption);
    void hideEmojis();
    void scaleIn();
    void scaleOut();

    // The three sequences: hidden, one frame, content with the pop-in, 3 s, pop-out, 0.5 s, hidden.
    void playEmoji(engine::GameObject* face);
    void playPicture(Picture picture);
    void playText(std::string_view content, bool coin, std::string_view caption = {});
    // Hidden at once, any sequence stopped.
    void hide();
    bool showing() const { return gameObject().activeSelf(); }

    // The world point it hangs over, and the skier it speaks for (null: none).
    engine::Transform* anchor = nullptr;
    Follower* speaker = nullptr;
    // Which side of that point the bubble sits, +1 right, -1 left; neighbours in the
    // chain take turns so their bubbles do not cover each other.
    void setSide(float s);

    // Widgets the bubbles keep clear of while they show (the boost panel, the readouts):
    // a bubble that would overlap one takes the other side, or drops below it. Every
    // bubble also stays whole on the screen.
    static void keepClearOf(ui::Widget* widget);
    static void stopKeepingClearOf(ui::Widget* widget);

    ui::Label* text = nullptr;
    ui::Label* caption = nullptr;
    engine::GameObject* coinImage = nullptr;
    std::vector<engine::GameObject*> spritesGood;
    std::vector<engine::GameObject*> spritesBad;
    engine::GameObject* defaultEmojisRenderer = nullptr;
    engine::GameObject* abilityTreeToCoin = nullptr;
    engine::GameObject* abilityCoinMagnet = nullptr;
    engine::GameObject* abilityFreeze = nullptr;
    std::vector<engine::GameObject*> emojis;
    engine::Vec3 originalScale{1};
    ui::TweenScale* scaleTween = nullptr;

private:
    enum class Content { Emoji, Picture, Text };
    void start(Content kind);
    engine::Routine sequence();
    void place();
    Content content_ = Content::Emoji;
    void showTailsOn(float side);
    float side_ = 1;
    float tailSide_ = 1;
    bool clamped_ = false;
    bool steppedAside_ = false;
    std::vector<engine::Transform*> tails_;
    engine::GameObject* face_ = nullptr;
    Picture picture_ = Picture::coinMagnet;
    char textBuffer_[32] = {};
    char captionBuffer_[32] = {};
    bool coin_ = false;
    engine::RoutineId routine_ = 0;
};

// On a skier model beside its Follower: shows its ability when it joins the chain and a
// sad face whenever a skier of the chain dies.
class SpeechBubbleController : public engine::Component {
public:
    void awake() override;
    void onEnable() override;
    void onDisable() override;
    void onDestroy() override;

    void showGoodBubble();
    void showBadBubble();
    void showAbilityBubble();

    void onFollowerDeath(Follower* dead);
    void onDeathPoseReturned();

    Follower* follower = nullptr;
    SpeechBubble* bubble = nullptr;
    engine::Transform* bubbleRoot = nullptr;
    engine::Transform* myParent = nullptr;

private:
    bool subscribedPose_ = false;
    engine::Vec3 anchorLocal_{0};
};

// On a widget the bubbles keep clear of while it is enabled.
class BubbleKeepOut : public engine::Component {
public:
    void onEnable() override;
    void onDisable() override;
    void onDestroy() override { onDisable(); }
    ~BubbleKeepOut() override { onDisable(); }

private:
    ui::Widget* registered_ = nullptr;
};

// The bubble's text for a multiplier: one decimal and "X" ("1.5X").
void formatMultiplier(float value, char* out, size_t size);
// The caption under it: what the multiplier adds to which readout, `weight` times its
// value ("COINS +2", "SCORE +1.5").
void formatContribution(const char* what, float value, float weight, char* out, size_t size);

}  // namespace slopes
