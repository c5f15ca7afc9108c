/*
 * Puts a warning mark on screen while a yeti is coming and takes it down again. A laid yeti piece
 * starts it; a finished yeti, a level reset or the end of the game stops it through the same
 * hide(). In between, update() pulses the mark and also ends the warning itself, once the yeti is
 * visible or the time limit has passed. The showing_ flag ties these paths together, so a late or
 * repeated stop does nothing.
 */
#include "hazards/yeti_warning.h"

#include <cmath>

#include "audio/audio_manager.h"
#include "course/level.h"
#include "course/yeti_piece.h"
#include "flow/game_controller.h"
#include "hazards/yeti_follow.h"
#include "platform/engine/mesh.h"
#include "platform/engine/trace.h"
#include "platform/engine/world.h"
#include "platform/ui/factory.h"
#include "platform/ui/label.h"
#include "platform/ui/sprite.h"
#include "platform/ui/ui_root.h"
#include "ui/type_scale.h"

namespace slopes {

namespace {
// Long enough for a yeti that never comes into view (frozen off screen, a continue).
constexpr float MAX_SHOWN_SECONDS = 12;
}  // namespace

// The component goes on the root and not on the mark, so switching the mark off leaves the
// component's own object active.
YetiWarning* YetiWarning::create(engine::World& w) {
    ::ui::UIRoot* root = ::ui::makeRoot(w, "YetiWarningRoot", 50);
    // Under the readouts' row, at the middle of the screen's top.
    ::ui::Widget* mark = ::ui::makeWidget(root->gameObject(), "YetiWarning", {0, -380}, {300, 200});
    mark->anchorMin = mark->anchorMax = {0.5f, 1};
    mark->pivot = {0.5f, 1};
    ::ui::makeSprite(mark->gameObject(), "YetiWarningGlow", "UI-Glow", {0, -70}, {300, 300}, engine::Color(1, 0.25f, 0.15f, 0.55f));
    ::ui::makeSprite(mark->gameObject(), "YetiWarningDisc", "UI-Circle", {0, -70}, {130, 130}, engine::Color(0.88f, 0.12f, 0.10f, 1));
    ::ui::Label* bang = ::ui::makeLabel(mark->gameObject(), "YetiWarningBang", "!", {0, -70}, {130, 130}, type::kTitle);
    bang->bold = true;
    ::ui::Label* text = ::ui::makeLabel(mark->gameObject(), "YetiWarningText", "YETI BEHIND!", {0, -165}, {420, 60}, type::kSmall,
                                        engine::Color(0.88f, 0.12f, 0.10f, 1));
    text->bold = true;
    text->effect = ::ui::TextEffect::Outline;
    mark->gameObject().setActive(false);
    auto* warning = root->gameObject().addComponent<YetiWarning>();
    warning->mark = mark;
    return warning;
}

void YetiWarning::awake() {
    // Each handler is removed before it is added, so running awake again does not subscribe it
    // twice.
    YetiPiece::yetiSpawnedEvent.remove(this, &YetiWarning::onYetiLaid);
    YetiPiece::yetiSpawnedEvent.add(this, &YetiWarning::onYetiLaid);
    YetiFollow::yetiCompleted.remove(this, &YetiWarning::hide);
    YetiFollow::yetiCompleted.add(this, &YetiWarning::hide);
    Level::levelReset.remove(this, &YetiWarning::hide);
    Level::levelReset.add(this, &YetiWarning::hide);
    GameController::gameEndedEvent.remove(this, &YetiWarning::hide);
    GameController::gameEndedEvent.add(this, &YetiWarning::hide);
}

void YetiWarning::onDestroy() {
    YetiPiece::yetiSpawnedEvent.remove(this, &YetiWarning::onYetiLaid);
    YetiFollow::yetiCompleted.remove(this, &YetiWarning::hide);
    Level::levelReset.remove(this, &YetiWarning::hide);
    GameController::gameEndedEvent.remove(this, &YetiWarning::hide);
}

// The events are static and outlive this object, so the handlers must go even when the world is
// torn down without onDestroy.
YetiWarning::~YetiWarning() { onDestroy(); }

void YetiWarning::onYetiLaid() {
    showing_ = true;
    // A second yeti piece laid during a warning starts the time limit afresh.
    shownFor_ = 0;
    if (mark) mark->gameObject().setActive(true);
    AudioManager::playEffect(AudioID::yetiAppear);
    engine::trace::event("yetiWarning", {{"on", true}});
}

void YetiWarning::hide() {
    // Several stop events can follow one another; only the first one after a showing reaches the
    // trace.
    if (!showing_) return;
    showing_ = false;
    if (mark) mark->gameObject().setActive(false);
    engine::trace::event("yetiWarning", {{"on", false}});
}

void YetiWarning::update() {
    if (!showing_) return;
    shownFor_ += world().time().deltaTime;
    // Once the yeti is on screen the player can see it: the mark has done its work. Looked
    // for a few times a second, not every frame.
    bool seen = false;
    // At 60 frames a second this looks about seven times a second. The first second is left out,
    // so a yeti that is visible at once does not cut the warning short.
    if (++frames_ % 8 == 0 && shownFor_ > 1.0f) {
        YetiFollow* yeti = world().findComponent<YetiFollow>();
        seen = yeti && yeti->r && yeti->r->isVisible();
    }
    if (seen || shownFor_ > MAX_SHOWN_SECONDS) {
        hide();
        return;
    }
    // The scale swings between 0.88 and 1.12, one pulse taking about 0.7 seconds (2 pi / 9).
    if (mark) mark->effectScale = 1.0f + 0.12f * std::sin(shownFor_ * 9.0f);
}

}  // namespace slopes
