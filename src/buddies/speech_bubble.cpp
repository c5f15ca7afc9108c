/*
 * Shows a short message in a bubble over a skier's head: a face, an ability's picture, or a number
 * with a caption. The controller on the skier chooses the content when it is enabled or when a
 * skier dies, and calls one of the bubble's play methods; these store the content and restart one
 * timed routine that fills the bubble, grows it, shrinks it and switches it off. While the bubble
 * is active, place() runs late in each frame to follow the anchor and avoid registered widgets.
 * Bubbles live on a canvas of their own, not below the skier, so the controller has to hide and
 * destroy its bubble itself.
 */
#include "buddies/speech_bubble.h"

#include <cmath>
#include <cstdio>
#include <cstring>
#include <algorithm>
#include <utility>

#include "buddies/combined_follow.h"
#include "buddies/follower.h"
#include "characters/ability.h"
#include "characters/ability_kinds.h"
#include "platform/engine/mesh.h"
#include "platform/engine/world.h"
#include "platform/ui/factory.h"
#include "platform/ui/tween.h"
#include "platform/ui/ui_root.h"
#include "pickups/collected_coins.h"
#include "platform/engine/trace.h"
#include "ui/type_scale.h"
#include "util/shared_random.h"
#include "util/yielders.h"

namespace slopes {

using ui::Color;
using ui::Vec2;

namespace {

const Color kInk{0.16f, 0.2f, 0.3f, 1};
const Color kPaper{1.0f, 0.98f, 0.9f, 1};
const Color kRim{0.2f, 0.25f, 0.38f, 1};
const Color kFace{1.0f, 0.83f, 0.25f, 1};
const Color kFeature{0.3f, 0.18f, 0.08f, 1};
// The drawn panel and the placement arithmetic share this size. The tail dots have fixed offsets
// of their own in create(), just below the half height of 70, and do not follow a change made
// here.
constexpr Vec2 kBubbleSize{250, 140};
// Room kept between a bubble and the screen's edge or a widget it keeps clear of.
constexpr float kMargin = 16;

// One list for all bubbles, holding plain pointers: a widget must be taken out before it dies,
// which BubbleKeepOut does when it is disabled.
std::vector<ui::Widget*>& keepClear() {
    // Never destroyed: a keep-out left in the world until exit still unregisters from it.
    static auto* widgets = new std::vector<ui::Widget*>;
    return *widgets;
}

// A widget's rect in its root's space (design units, y up), or an empty one.
ui::Rect rootRectOf(const ui::UIRoot& root, const ui::Widget& w) {
    const ui::Rect r = w.screenRect();
    // Converting to root space can turn an axis over, so the rect is rebuilt from the lower of the
    // two corners and the absolute differences. Corners at y 500 and 400 give y 400 and height
    // 100.
    const Vec2 a = root.screenToRoot(Vec2(r.x, r.y));
    const Vec2 b = root.screenToRoot(Vec2(r.x + r.width, r.y + r.height));
    return ui::Rect{std::min(a.x, b.x), std::min(a.y, b.y), std::abs(b.x - a.x), std::abs(b.y - a.y)};
}

ui::Rect bubbleAt(Vec2 centre) {
    return ui::Rect{centre.x - kBubbleSize.x * 0.5f, centre.y - kBubbleSize.y * 0.5f, kBubbleSize.x, kBubbleSize.y};
}

// The first widget kept clear of that this rect (grown by the margin) overlaps, or null.
const ui::Widget* blocking(const ui::UIRoot& bubbleRoot, const ui::Rect& r) {
    // The margin goes on both sides: a bubble of 250 by 140 is tested as 282 by 172.
    const ui::Rect grown{r.x - kMargin, r.y - kMargin, r.width + 2 * kMargin, r.height + 2 * kMargin};
    for (ui::Widget* w : keepClear()) {
        // A widget that is switched off or fully faded takes up no room, so the bubble may sit
        // over it.
        if (!w || !w->isActiveAndEnabled() || w->alpha <= 0) continue;
        const ui::UIRoot* root = w->root();
        if (!root) continue;
        // Both roots share the screen, so their root spaces are the same.
        (void)bubbleRoot;
        const ui::Rect k = rootRectOf(*root, *w);
        if (k.width > 0 && k.height > 0 && ui::overlaps(grown, k)) return w;
    }
    return nullptr;
}

constexpr const char* CANVAS = "SpeechBubbles";

// Looked up when a bubble is made (load time), never per frame.
ui::UIRoot* canvas(engine::World& w) {
    // All bubbles share one canvas: the lookup by name finds what an earlier call made.
    if (engine::GameObject* found = w.find(CANVAS))
        if (auto* r = found->getComponent<ui::UIRoot>()) return r;
    // Below the screens' roots: a menu or dialog always covers the bubbles.
    ui::UIRoot* r = ui::makeRoot(w, CANVAS, -10);
    w.keepAlive(&r->gameObject());
    return r;
}

// A mouth: the lower half of a ring (a smile) or the upper half (a frown), cut by a
// clipping widget.
void mouth(engine::GameObject& face, bool smile) {
    // The ring is 52 across and its centre lies on one edge of the 26-high clip, so exactly half
    // of it shows. For a smile it is centred 13 above the clip's centre and spans -13 to 39, of
    // which the clip keeps -13 to 13, the lower half. A frown mirrors this with the ring 13 below.
    ui::Widget* clip = ui::makeWidget(face, "Mouth", Vec2(0, smile ? -16 : -30), Vec2(56, 26));
    clip->clipChildren = true;
    ui::makeSprite(clip->gameObject(), "Lip", "UI-Ring", Vec2(0, smile ? 13 : -13), Vec2(52, 52), kFeature);
}

enum class Eyes { Dots, Stars, Crosses, Tears };

engine::GameObject* makeFace(engine::GameObject& parent, const char* name, Eyes eyes, bool smile) {
    ui::Sprite* face = ui::makeSprite(parent, name, "UI-Circle", Vec2(0), Vec2(92, 92), kFace);
    engine::GameObject& f = face->gameObject();
    for (float side : {-1.0f, 1.0f}) {
        const Vec2 at(side * 19, 12);
        switch (eyes) {
        case Eyes::Dots:
        case Eyes::Tears:
            ui::makeSprite(f, "Eye", "UI-Circle", at, Vec2(15, 15), kFeature);
            break;
        case Eyes::Stars:
            ui::makeSprite(f, "Eye", "UI-Icon-Star", at, Vec2(28, 28), Color(0.95f, 0.35f, 0.1f, 1));
            break;
        case Eyes::Crosses:
            ui::makeSprite(f, "Eye", "UI-Icon-Cross", at, Vec2(22, 22), kFeature);
            break;
        }
    }
    // Added after the eye loop, so there is one tear, under the right eye, and not one for each
    // side.
    if (eyes == Eyes::Tears) ui::makeSprite(f, "Tear", "UI-Circle", Vec2(24, -4), Vec2(12, 18), Color(0.35f, 0.65f, 1, 1));
    mouth(f, smile);
    // Faces start hidden; showSingleEmoji() later switches on the one asked for and the others
    // off.
    f.setActive(false);
    return &f;
}

}  // namespace

// Always one decimal, so 2 gives "2.0X" and 1.5 gives "1.5X". Text too long for the buffer is cut
// and still terminated.
void formatMultiplier(float value, char* out, size_t size) { std::snprintf(out, size, "%.1fX", static_cast<double>(value)); }

// What a multiplier adds to a readout, after weighting: "COINS", 1.5 and weight 2 give "COINS +3",
// while "SCORE", 1.3 and weight 1 give "SCORE +1.3". The small tolerance lets a float product that
// lands just beside a whole number still print as one.
void formatContribution(const char* what, float value, float weight, char* out, size_t size) {
    const double added = static_cast<double>(value * weight);
    // Whole numbers without their ".0", as the readouts show them.
    if (std::abs(added - std::round(added)) < 0.005)
        std::snprintf(out, size, "%s +%d", what, static_cast<int>(std::lround(added)));
    else
        std::snprintf(out, size, "%s +%.1f", what, added);
}

// Null and repeated widgets are ignored, so a widget is listed at most once however often it is
// registered.
void SpeechBubble::keepClearOf(ui::Widget* widget) {
    if (widget && std::find(keepClear().begin(), keepClear().end(), widget) == keepClear().end())
        keepClear().push_back(widget);
}

void SpeechBubble::stopKeepingClearOf(ui::Widget* widget) {
    auto& all = keepClear();
    all.erase(std::remove(all.begin(), all.end(), widget), all.end());
}

// The widget found here is remembered so that onDisable() takes out that same pointer. An object
// without a widget registers nothing.
void BubbleKeepOut::onEnable() {
    registered_ = gameObject().getComponent<ui::Widget>();
    SpeechBubble::keepClearOf(registered_);
}

void BubbleKeepOut::onDisable() {
    if (registered_) SpeechBubble::stopKeepingClearOf(registered_);
    registered_ = nullptr;
}

SpeechBubble* SpeechBubble::create(engine::World& w) {
    ui::UIRoot* root = canvas(w);
    // A cream bubble with a dark rim, so it reads against the snow, and a tail of two
    // dots down to the skier's head.
    ui::Sprite* panel = ui::makePanel(root->gameObject(), "SpeechBubble", Vec2(0), kBubbleSize, kPaper);
    engine::GameObject& o = panel->gameObject();
    ui::makePanel(o, "Rim", Vec2(0), kBubbleSize, kRim, "UI-PanelOutline");
    auto* b = o.addComponent<SpeechBubble>();
    for (auto [at, size] : {std::pair{Vec2(-40, -80), 30.0f}, std::pair{Vec2(-58, -104), 16.0f}}) {
        // The rim dot is 8 wider than the paper dot over it, leaving 4 units of rim all round.
        // Both go into tails_, since they have to be mirrored together when the bubble changes
        // sides.
        b->tails_.push_back(&ui::makeSprite(o, "TailRim", "UI-Circle", at, Vec2(size + 8), kRim)->transform());
        b->tails_.push_back(&ui::makeSprite(o, "Tail", "UI-Circle", at, Vec2(size), kPaper)->transform());
    }

    b->text = ui::makeLabel(o, "Text", "", Vec2(0), Vec2(200, 90), type::kSubhead, kInk);
    b->text->bold = true;
    b->caption = ui::makeLabel(o, "Caption", "", Vec2(0, -42), Vec2(226, 40), type::kCaption, Color(0.35f, 0.38f, 0.48f, 1));
    b->caption->bold = true;
    b->caption->overflow = ui::Overflow::Shrink;
    b->caption->gameObject().setActive(false);
    b->coinImage = &ui::makeSprite(o, "Coin", "UI-Icon-Coin", Vec2(80, 0), Vec2(60, 60))->gameObject();
    engine::GameObject& emoji = ui::makeWidget(o, "Emoji", Vec2(0), Vec2(92, 92))->gameObject();
    b->defaultEmojisRenderer = &emoji;
    b->spritesGood = {makeFace(emoji, "Happy", Eyes::Dots, true), makeFace(emoji, "Starry", Eyes::Stars, true)};
    b->spritesBad = {makeFace(emoji, "Sad", Eyes::Tears, false), makeFace(emoji, "Dizzy", Eyes::Crosses, false)};
    b->abilityTreeToCoin = &ui::makeSprite(o, "TreeToCoin", "UI-Icon-Saw", Vec2(0), Vec2(84, 84), Color(0.55f, 0.3f, 0.12f, 1))->gameObject();
    b->abilityCoinMagnet = &ui::makeSprite(o, "CoinMagnet", "UI-Icon-Magnet", Vec2(0), Vec2(84, 84), Color(0.85f, 0.15f, 0.15f, 1))->gameObject();
    b->abilityFreeze = &ui::makeSprite(o, "Freeze", "UI-Icon-Snowflake", Vec2(0), Vec2(84, 84), Color(0.3f, 0.65f, 1, 1))->gameObject();
    // Must follow the creation of the face holder and the three icons, because Init() copies their
    // pointers.
    b->Init();
    o.setActive(false);
    return b;
}

// Called by create() and again by the controller's awake(); the filled list makes later calls do
// nothing. A second pass could record the zero scale set by sequence() as the full size, and would
// add another tween.
void SpeechBubble::Init() {
    if (!emojis.empty()) return;
    originalScale = transform().localScale();
    // sequence() indexes this list with the Picture value, so the order here has to match that
    // enum.
    emojis = {defaultEmojisRenderer, abilityTreeToCoin, abilityCoinMagnet, abilityFreeze};
    scaleTween = gameObject().addComponent<ui::TweenScale>();
    scaleTween->from = engine::Vec3(0);
    scaleTween->to = originalScale;
    scaleTween->durationSeconds = scaleDuration;
    scaleTween->ignoreTimeScale = true;
    scaleTween->easing = ui::Ease::OutBack;
}

// Puts the bubble beside the anchor's point on the screen, in three steps: choose a side, step
// below a widget if both sides are taken, then pull the result back onto the screen. Without a
// camera, an anchor or a root as its parent it leaves the bubble where it is.
void SpeechBubble::place() {
    engine::Camera* camera = engine::Camera::main();
    engine::Transform* parent = transform().parent();
    auto* root = parent ? parent->gameObject().getComponent<ui::UIRoot>() : nullptr;
    if (!camera || !anchor || !root) return;
    const engine::Vec3 p = camera->worldToScreenPoint(anchor->position(), root->screenSize());
    auto* w = gameObject().getComponent<ui::Widget>();
    if (!w) return;
    // Behind the camera: keep it out of sight rather than mirrored onto the screen.
    w->alpha = p.z > 0 ? 1.0f : 0.0f;
    const Vec2 head = root->screenToRoot(Vec2(p.x, p.y));
    // With side 1 the centre is 75 to the right of the head and 70 above it, so the bubble's lower
    // edge is level with the head and its width runs from 50 left of it to 200 right. Side -1
    // mirrors this.
    auto centreOn = [&](float side) { return head + Vec2(side * kBubbleSize.x * 0.3f, kBubbleSize.y * 0.5f); };
    // Its own side first, the other if a panel is there, else below whatever is in the way.
    float side = side_;
    Vec2 at = centreOn(side);
    if (blocking(*root, bubbleAt(at))) {
        const Vec2 other = centreOn(-side);
        if (!blocking(*root, bubbleAt(other))) {
            side = -side;
            at = other;
        } else if (const ui::Widget* in = blocking(*root, bubbleAt(at))) {
            const ui::Rect k = rootRectOf(*in->root(), *in);
            // Here y points up, so k.y is the widget's lower edge. With that edge at 300 the
            // centre may be at most 300 - 16 - 70 = 214; min() keeps a bubble that is already
            // lower from being raised.
            at.y = std::min(at.y, k.y - kMargin - kBubbleSize.y * 0.5f);
        }
        steppedAside_ = true;
    } else {
        steppedAside_ = false;
    }
    // Whole on the screen, however near the edge its skier is.
    const ui::Rect screen = root->rootRect();
    // The centre must stay 141 from the left and right edges and 86 from the top and bottom: half
    // the bubble plus the margin.
    const Vec2 half = kBubbleSize * 0.5f + Vec2(kMargin);
    const Vec2 lo(screen.x + half.x, screen.y + half.y);
    const Vec2 hi(screen.x + screen.width - half.x, screen.y + screen.height - half.y);
    const Vec2 wanted = at;
    // On a screen narrower than the bubble and its margins, hi falls below lo, and std::clamp is
    // undefined for such bounds. Raising hi to lo pins the bubble to the left or lower limit
    // instead.
    at = Vec2(std::clamp(at.x, lo.x, std::max(lo.x, hi.x)), std::clamp(at.y, lo.y, std::max(lo.y, hi.y)));
    clamped_ = at != wanted;
    if (side != tailSide_) showTailsOn(side);
    w->setPosition(at);
}

// Only the preferred side is stored; the next place() acts on it and may still use the other side
// when a widget is in the way.
void SpeechBubble::setSide(float s) { side_ = s; }

// Mirrors the dots from where they are now, so -40 becomes 40 and a second call brings it back. It
// may therefore run only when the side really changes, which place() checks against tailSide_.
void SpeechBubble::showTailsOn(float side) {
    tailSide_ = side;
    // The tail points down to the head from whichever side the bubble sits.
    for (engine::Transform* t : tails_) {
        engine::Vec3 p = t->localPosition();
        t->setLocalPosition(engine::Vec3(-p.x, p.y, p.z));
    }
}

// Late in the frame, so that the bubble follows where the skier and the camera ended up after
// their own updates.
void SpeechBubble::lateUpdate() { place(); }

void SpeechBubble::showSingleEmoji(engine::GameObject* face) {
    if (defaultEmojisRenderer) defaultEmojisRenderer->setActive(true);
    for (auto* f : spritesGood) f->setActive(f == face);
    for (auto* f : spritesBad) f->setActive(f == face);
}

// Beside a coin the text box is 150 wide around -40 and ends at 35, while the coin, 60 wide around
// 80, starts at 50. The position is set outright on each call, which showCaption() depends on.
void SpeechBubble::showText(std::string_view content, bool coin) {
    text->gameObject().setActive(true);
    text->setText(content);
    coinImage->setActive(coin);
    // Middle right of the coin beside it, centred alone.
    text->align = coin ? ui::HAlign::Right : ui::HAlign::Center;
    text->setPosition(coin ? Vec2(-40, 0) : Vec2(0));
    text->size = coin ? Vec2(150, 90) : Vec2(200, 90);
}

void SpeechBubble::showCaption(std::string_view content) {
    caption->gameObject().setActive(!content.empty());
    caption->setText(content);
    // With a caption the number (and its coin) moves up to make room for it.
    const float lift = content.empty() ? 0.0f : 18.0f;
    // The lift is added to the current position, so showText() has to run first for each message;
    // otherwise the number would climb by another 18 every time.
    text->setPosition(text->position() + Vec2(0, lift));
    if (auto* coin = ui::widgetOf(*coinImage)) coin->setPosition(Vec2(80, lift));
}

void SpeechBubble::hideEmojis() {
    for (engine::GameObject* e : emojis)
        if (e) e->setActive(false);
}

void SpeechBubble::scaleIn() {
    // Starts again from scale zero even if the previous message was cut off at full size.
    scaleTween->resetToBeginning();
    scaleTween->playForward();
}

void SpeechBubble::scaleOut() { scaleTween->playReverse(); }

// Stops the routine as well as hiding the object, so that no leftover sequence acts on a message
// shown later.
void SpeechBubble::hide() {
    if (routine_) stopRoutine(routine_);
    routine_ = 0;
    gameObject().setActive(false);
}

// A new message replaces the one being shown. The old routine has to be stopped first, or its last
// step would switch the bubble off in the middle of the new message.
void SpeechBubble::start(Content kind) {
    if (routine_) stopRoutine(routine_);
    content_ = kind;
    gameObject().setActive(true);
    // Moves to the anchor at once, so the bubble does not reappear where its last message ended.
    place();
    routine_ = startRoutine(sequence());
}

// The face is stored before start() because sequence() reads it, and it does so only after waiting
// a frame, so the object must still exist then.
void SpeechBubble::playEmoji(engine::GameObject* face) {
    face_ = face;
    start(Content::Emoji);
}

void SpeechBubble::playPicture(Picture picture) {
    picture_ = picture;
    start(Content::Picture);
}

// Both strings are copied because sequence() reads them a frame later, when a caller's local
// buffers are gone. Longer text is cut to leave room for the final zero.
void SpeechBubble::playText(std::string_view content, bool coin, std::string_view captionText) {
    const size_t n = std::min(content.size(), sizeof(textBuffer_) - 1);
    std::memcpy(textBuffer_, content.data(), n);
    textBuffer_[n] = 0;
    const size_t c = std::min(captionText.size(), sizeof(captionBuffer_) - 1);
    std::memcpy(captionBuffer_, captionText.data(), c);
    captionBuffer_[c] = 0;
    coin_ = coin;
    start(Content::Text);
}

namespace {
// Even places in the chain (the player's skier first) speak from the right, odd ones
// from the left.
float sideInChain(const Follower* f) {
    const CombinedFollow* member = f ? f->_follower : nullptr;
    // A skier without a chain member or with no spacing speaks from the right, which also avoids
    // dividing by zero.
    if (!member || member->magnitude <= 0) return 1;
    // Distance along the path over the spacing gives the place: 4.5 at a spacing of 1.5 is place
    // 3, odd, so the left side. Rounding absorbs small float errors, where plain truncation could
    // turn 2.999 into 2.
    const int place = static_cast<int>(std::lround(member->getMagnitudeAtPath() / member->magnitude));
    return place % 2 == 0 ? 1.0f : -1.0f;
}
}  // namespace

// The whole life of one message. Everything is cleared first because the same bubble is reused,
// and the previous message may have been of another kind or cut short.
engine::Routine SpeechBubble::sequence() {
    hideEmojis();
    if (content_ != Content::Text) {
        text->gameObject().setActive(false);
        coinImage->setActive(false);
    }
    caption->gameObject().setActive(false);
    // Zero scale keeps the empty bubble invisible during the frame waited for below.
    transform().setLocalScale(engine::Vec3(0));
    co_await engine::WaitFrame{};
    // A skier that just joined is linked into the chain by now.
    if (speaker) setSide(sideInChain(speaker));
    switch (content_) {
    case Content::Emoji:
        showSingleEmoji(face_);
        break;
    case Content::Picture:
        emojis[static_cast<size_t>(picture_)]->setActive(true);
        break;
    case Content::Text:
        showText(textBuffer_, coin_);
        showCaption(captionBuffer_);
        break;
    }
    // The side may have just changed, so the bubble is placed again before it grows and before its
    // position is traced.
    place();
    if (engine::trace::enabled()) {
        const Vec2 at = gameObject().getComponent<ui::Widget>()->position();
        const bool hasText = content_ == Content::Text;
        engine::trace::event("speechBubble", {{"content", hasText ? "text" : content_ == Content::Emoji ? "emoji" : "picture"},
                                              {"text", std::string_view(hasText ? textBuffer_ : "")},
                                              {"caption", std::string_view(hasText ? captionBuffer_ : "")},
                                              {"coin", hasText && coin_},
                                              {"x", at.x},
                                              {"y", at.y},
                                              {"clamped", clamped_},
                                              {"steppedAside", steppedAside_}});
    }
    scaleIn();
    co_await KavrinYielders::waitSecondsThree;
    scaleOut();
    // Gives the shrinking tween time to play before the object is switched off.
    co_await KavrinYielders::waitHalfSecond;
    // Cleared before the object goes off, so a later start() or hide() does not try to stop a
    // routine that has ended.
    routine_ = 0;
    gameObject().setActive(false);
}

// Links set beforehand are kept and only gaps are filled. The anchor's local position is recorded
// here, before any death can detach it, as the place onDeathPoseReturned() restores.
void SpeechBubbleController::awake() {
    if (!follower) follower = gameObject().getComponent<Follower>();
    if (!bubble) bubble = SpeechBubble::create(world());
    if (bubble) {
        bubble->Init();
        bubble->anchor = bubbleRoot;
        bubble->speaker = follower;
    }
    if (bubbleRoot) anchorLocal_ = bubbleRoot->localPosition();
}

void SpeechBubbleController::onEnable() {
    // Removing before adding leaves exactly one subscription, however often the skier is enabled.
    Follower::followerDeathEvent.remove(this, &SpeechBubbleController::onFollowerDeath);
    Follower::followerDeathEvent.add(this, &SpeechBubbleController::onFollowerDeath);
    // Subscribed once and kept through onDisable(), so a death pose undone while the skier is
    // switched off still brings the anchor home.
    if (follower && !subscribedPose_) {
        follower->deathPoseReturnedEvent.remove(this, &SpeechBubbleController::onDeathPoseReturned);
        follower->deathPoseReturnedEvent.add(this, &SpeechBubbleController::onDeathPoseReturned);
        subscribedPose_ = true;
    }
    showAbilityBubble();
}

// Speaks for the first ability only; a skier without abilities shows a random happy face, and the
// type None shows nothing. The local buffers may be this short-lived because playText() copies
// them.
void SpeechBubbleController::showAbilityBubble() {
    if (!bubble || !follower) return;
    if (follower->abilities.empty()) {
        showGoodBubble();
        return;
    }
    Ability* a = follower->abilities.front();
    char buffer[16];
    char captionText[24];
    switch (a->getType()) {
    // The number is the buddy's own; the caption says what it adds to the readout above,
    // which counts a coin multiplier twice.
    case CharacterAbility::CoinMultiplier: {
        a->refresh();
        // The cast relies on getType() matching the object's real class; a new kind of ability
        // needs its own case.
        const float m = static_cast<CoinMultiplierAbility*>(a)->multiplier();
        formatMultiplier(m, buffer, sizeof buffer);
        formatContribution("COINS", m, CollectedCoins::CONTRIBUTION_WEIGHT, captionText, sizeof captionText);
        bubble->playText(buffer, true, captionText);
        break;
    }
    case CharacterAbility::DistanceMultiplier: {
        a->refresh();
        const float m = static_cast<DistanceMultiplierAbility*>(a)->multiplier();
        formatMultiplier(m, buffer, sizeof buffer);
        formatContribution("SCORE", m, 1, captionText, sizeof captionText);
        bubble->playText(buffer, false, captionText);
        break;
    }
    case CharacterAbility::CoinMagnetRadius:
        bubble->playPicture(SpeechBubble::Picture::coinMagnet);
        break;
    case CharacterAbility::ObjectConverter:
        bubble->playPicture(SpeechBubble::Picture::treeToCoin);
        break;
    case CharacterAbility::Freeze:
        bubble->playPicture(SpeechBubble::Picture::freeze);
        break;
    case CharacterAbility::None:
        break;
    }
}

void SpeechBubbleController::showGoodBubble() {
    if (!bubble || bubble->spritesGood.empty()) return;
    // The upper bound is the list's size, so this counts on sharedRange() leaving that value out.
    // showBadBubble() does the same.
    bubble->playEmoji(bubble->spritesGood[static_cast<size_t>(sharedRange(0, static_cast<int>(bubble->spritesGood.size())))]);
}

void SpeechBubbleController::showBadBubble() {
    if (!bubble || bubble->spritesBad.empty()) return;
    bubble->playEmoji(bubble->spritesBad[static_cast<size_t>(sharedRange(0, static_cast<int>(bubble->spritesBad.size())))]);
}

// The event is shared by all skiers, so one death makes each active skier show a sad face, not
// just the one that fell. Detaching the dead skier's anchor also leaves it without a parent, which
// onDisable() and onDestroy() take as the sign of a death.
void SpeechBubbleController::onFollowerDeath(Follower* dead) {
    if (!follower || !follower->isActive || !gameObject().activeInHierarchy()) return;
    // The dead skier's bubble stays where it fell.
    if (dead == follower && bubbleRoot) bubbleRoot->setParent(nullptr, true);
    showBadBubble();
}

void SpeechBubbleController::onDeathPoseReturned() {
    if (!bubbleRoot || !myParent) return;
    bubbleRoot->setParent(myParent, false);
    // Detaching changed the anchor's local position, so the one recorded in awake() is put back.
    bubbleRoot->setLocalPosition(anchorLocal_);
}

void SpeechBubbleController::onDisable() {
    Follower::followerDeathEvent.remove(this, &SpeechBubbleController::onFollowerDeath);
    // A skier back in its pool says nothing; one left dead on the slope finishes its say.
    if (bubble && (!bubbleRoot || bubbleRoot->parent())) bubble->hide();
}

void SpeechBubbleController::onDestroy() {
    Follower::followerDeathEvent.remove(this, &SpeechBubbleController::onFollowerDeath);
    if (follower) follower->deathPoseReturnedEvent.remove(this, &SpeechBubbleController::onDeathPoseReturned);
    // The bubble hangs on the shared canvas and would outlive the skier. The canvas may also have
    // gone first, hence the check.
    if (bubble && !bubble->gameObject().destroyed()) world().destroy(&bubble->gameObject());
    // Only a detached anchor needs destroying here; one that still has a parent is left to that
    // tree.
    if (bubbleRoot && !bubbleRoot->gameObject().destroyed() && !bubbleRoot->parent()) world().destroy(&bubbleRoot->gameObject());
    bubble = nullptr;
}

}  // namespace slopes
