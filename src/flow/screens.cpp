// Every state's screen: a title and the buttons that raise the state's flow events. Later
// features fill the screens with their own content; the names stay, so scripts and the
// autopilot can press them.
#include "flow/screens.h"

#include <algorithm>
#include <string>
#include <vector>

#include "audio/audio_manager.h"
#include "flow/action_button.h"
#include "flow/back_stack.h"
#include "flow/continue_offer.h"
#include "flow/event_manager.h"
#include "flow/fill_unfill_sprite.h"
#include "flow/flow_hooks.h"
#include "flow/game_controller.h"
#include "flow/kavrin_button.h"
#include "flow/play_options.h"
#include "flow/startup.h"
#include "flow/state_ui.h"
#include "flow/states.h"
#include "flow/tap_pattern_tracker.h"
#include "platform/engine/trace.h"
#include "platform/engine/world.h"
#include "platform/ui/factory.h"
#include "platform/ui/focus.h"
#include "platform/ui/kit.h"
#include "quality/game_quality.h"
#include "quality/quality_toggle.h"
#include "ui/button_effect.h"
#include "ui/button_icon.h"
#include "ui/type_scale.h"
#include "ui/kavrin_dialog.h"
#include "ui/kavrin_ui_tween.h"
#include "ui/palette.h"
#include "ui/toast_ui.h"

namespace slopes::flow {

namespace {
using ::ui::Color;
using ::ui::Vec2;
using namespace palette;

// A button that raises a flow event (KavrinButton on a kit button).
::ui::Button* flowButton(engine::GameObject& parent, const char* name, const char* text, Vec2 pos, Vec2 size,
                         KavrinEvent event, Color color = kNeutral) {
    ::ui::Button* b = ::ui::makeButton(parent, name, text, pos, size, color);
    auto* kb = b->gameObject().addComponent<KavrinButton>();
    kb->kavrinEvent = event;
    addButtonEffect(*b);
    // The kit's click goes through the KavrinButton, which applies the cooldown before raising the
    // event. The raw pointer holds because both components sit on the same object.
    b->onClick.add([kb] { kb->UI_simpleSignal(); });
    return b;
}

// A button that runs its own action, through the shared tap cooldown.
::ui::Button* actionButton(engine::GameObject& parent, const char* name, const char* text, Vec2 pos, Vec2 size,
                           std::function<void()> action, Color color = kNeutral) {
    return makeActionButton(parent, name, text, pos, size, color, std::move(action));
}

// Builds the screens under root but keeps the components that switch them on a separate object, so
// a switcher stays active while the screen it controls is off.
struct ScreenSet {
    engine::World& w;
    ::ui::UIRoot* root;
    engine::GameObject* switches;

    // A full-screen container shown in the given states, scaling in and out with them.
    engine::GameObject& screen(const char* name, std::vector<GameStateID> states, const char* title, bool background) {
        ::ui::Widget* s = ::ui::makeWidget(root->gameObject(), name);
        s->stretchToParent();
        if (background) {
            ::ui::Sprite* bg = ::ui::makeSprite(s->gameObject(), "Background", "UI-Gradient", {0, 0}, {100, 100}, kSky);
            bg->stretchToParent();
        }
        if (title) {
            ::ui::Label* t = ::ui::makeLabel(s->gameObject(), "Title", title, {0, 700}, {1000, 160}, type::kTitle, kInk);
            t->bold = true;
            t->overflow = ::ui::Overflow::Shrink;
        }
        auto* tween = s->gameObject().addComponent<KavrinUITween>();
        // These must be the ids that GameState::tweenThen passes to tweenOutAll, since that number
        // is how a state names the screens to tween out.
        for (GameStateID id : states) tween->tweenableStates.push_back(static_cast<int>(id));
        auto* show = switches->addComponent<ShowUIInState>();
        // Moved last: the loop above still needed the list.
        show->validStates = std::move(states);
        show->container = &s->gameObject();
        // Screens start hidden until their state comes up. Builders go on adding children to the
        // returned object while it is inactive.
        s->gameObject().setActive(false);
        return s->gameObject();
    }
};

void setLabel(engine::GameObject& button, const std::string& text) {
    if (auto* b = button.getComponent<::ui::Button>()) b->setText(text);
}

// Sound is on only while neither effects nor music are muted.
bool soundOn() {
    AudioManager* m = AudioManager::instance();
    // Without an audio manager the sound counts as off, so the label can be built before or
    // without one.
    return m && !m->isSoundMuted() && !m->isMusicMuted();
}
std::string soundText() { return soundOn() ? "SOUND: ON" : "SOUND: OFF"; }
// The sound toggle's word and its speaker, struck through when off.
void setSoundLabel(engine::GameObject& button) {
    setLabel(button, soundText());
    if (auto* b = button.getComponent<::ui::Button>()) addLeadingIcon(*b, soundOn() ? "UI-Icon-SoundOn" : "UI-Icon-SoundOff", kInk);
}
std::string onOff(const char* what, bool on) { return std::string(what) + (on ? ": ON" : ": OFF"); }

const Color kCurrent = kGo;
const Color kOther{0.78f, 0.84f, 0.92f, 1};

// The four graphics toggles: the current one of each pair is lit.
void refreshQualityToggles() {
    // Found by name, so these must stay equal to the names given in buildOptions; a name that is
    // not found is skipped without a trace.
    for (const char* name : {"LowQualityToggle", "HighQualityToggle", "ShadowsOnToggle", "ShadowsOffToggle"}) {
        engine::GameObject* o = ::ui::findByName(name);
        if (!o) continue;
        auto* toggle = o->getComponent<QualityToggle>();
        auto* face = o->getComponent<::ui::Sprite>();
        if (toggle && face) face->color = toggle->isCurrent() ? kCurrent : kOther;
    }
}

void qualityToggle(engine::GameObject& parent, const char* name, const char* text, Vec2 pos, QualityToggle::Choice choice) {
    ::ui::Button* b = ::ui::makeButton(parent, name, text, pos, {250, 140}, kOther);
    auto* toggle = b->gameObject().addComponent<QualityToggle>();
    toggle->choice = choice;
    auto* kb = b->gameObject().addComponent<KavrinButton>();
    kb->onClick.push_back([toggle] {
        // Asked before select(), because afterwards this toggle would be the current one in either
        // case. Tapping the lit toggle therefore makes no sound.
        const bool changes = !toggle->isCurrent();
        toggle->select();
        if (changes) AudioManager::playEffect(AudioID::Toggle);
        // Refreshes the whole set, as lighting one toggle means dimming its partner.
        refreshQualityToggles();
    });
    addButtonEffect(*b);
    b->onClick.add([kb] { kb->UI_simpleSignal(); });
}

void rowLabel(engine::GameObject& parent, const char* name, const char* text, float y) {
    ::ui::Label* l = ::ui::makeLabel(parent, name, text, {-290, y}, {340, 120}, type::kSubhead, kInk);
    l->bold = true;
    l->overflow = ::ui::Overflow::Shrink;
}

// The options' second page: motion, text size and one-handed steering. It covers the
// first page while open (so touches and the keyboard focus stay on it).
std::string motionText() { return PlayOptions::reducedMotion() ? "REDUCED" : "FULL"; }
std::string textSizeText() { return PlayOptions::largeText() ? "LARGE" : "NORMAL"; }
std::string sliderSideText() {
    // 0 is both hands, 1 left and 2 right. A hook that is not set reads as 0, and so does the
    // label for a number outside that range.
    const int side = FlowHooks::sliderSide ? FlowHooks::sliderSide() : 0;
    return side == 1 ? "LEFT HAND" : side == 2 ? "RIGHT HAND" : "BOTH HANDS";
}
std::string holdSteerText() { return FlowHooks::holdToSteer && FlowHooks::holdToSteer() ? "ON" : "OFF"; }

// The rows hold functions rather than texts, so the values are read at the moment of the refresh.
// Rows whose hooks were not set are never built and are skipped here.
void refreshMoreOptions() {
    struct Row {
        const char* name;
        std::string (*text)();
    };
    static const Row rows[] = {{"ReducedMotionToggle", motionText},
                               {"TextSizeToggle", textSizeText},
                               {"SliderSideToggle", sliderSideText},
                               {"HoldSteerToggle", holdSteerText}};
    for (const Row& r : rows)
        if (engine::GameObject* b = ::ui::findByName(r.name)) setLabel(*b, r.text());
    engine::trace::event("moreOptions", {{"motion", motionText()},
                                         {"textSize", textSizeText()},
                                         {"slider", sliderSideText()},
                                         {"holdToSteer", holdSteerText()}});
}

// The options' two pages: the second replaces the first's rows while open, and closes
// whenever the options screen goes away.
class OptionsPages : public engine::Component {
public:
    engine::GameObject* more = nullptr;
    // Switches between the pages and keeps three things in step: the page's active flag, the back
    // callback and the list of hidden rows. Rows hidden on opening are the ones shown again on
    // closing.
    void open(bool second) {
        if (!more) return;
        // A repeated call ends here, so hidden_ is not rebuilt from rows that are already hidden,
        // which would lose the ones to bring back.
        if (second == more->activeSelf()) return;
        more->setActive(second);
        // The back key steps back to the first page, as the page's own arrow does.
        if (second && !backPushed_) {
            BackStack::addCallback([this] { open(false); });
            // Pairs one push with one cancel. Without it, closing could cancel a callback that
            // belongs to somebody else.
            backPushed_ = true;
        } else if (!second && backPushed_) {
            BackStack::cancelCurrentCallback();
            backPushed_ = false;
        }
        engine::trace::event("optionsPage", {{"page", second ? 2 : 1}});
        if (second) {
            // Only what shows now comes back (others may hide rows of their own).
            hidden_.clear();
            for (engine::Transform* c : transform().children()) {
                engine::GameObject& row = c->gameObject();
                // The background stays because the second page has none of its own. A row that is
                // already off is left out, so closing does not switch it on by mistake.
                if (&row == more || row.name == "Background" || !row.activeSelf()) continue;
                hidden_.push_back(&row);
            }
            for (engine::GameObject* row : hidden_) row->setActive(false);
        } else {
            for (engine::GameObject* row : hidden_)
                if (!row->destroyed()) row->setActive(true);
            // Emptied so that no pointer to a row is kept while the page is closed, when rows may
            // come and go.
            hidden_.clear();
            // Keys and pads carry on from where the page was opened.
            if (engine::GameObject* b = ::ui::findByName("MoreOptionsButton"))
                ::ui::Focus::get().focusOn(b->getComponent<::ui::Button>());
        }
    }
    // Closing here also takes back the page's back callback; left in place, the next back press on
    // another screen would be spent on closing a page nobody sees.
    void onDisable() override {
        if (more && more->activeSelf()) open(false);
    }

private:
    std::vector<engine::GameObject*> hidden_;
    bool backPushed_ = false;
};

// Builds the second page inside the options screen and leaves it closed. Its rows have fixed
// heights, so a row left out for want of hooks leaves a gap instead of moving the others up.
engine::GameObject& buildMoreOptionsPage(engine::GameObject& options) {
    ::ui::Widget* page = ::ui::makeWidget(options, "MoreOptionsPage");
    page->stretchToParent();
    page->depth = 10;
    engine::GameObject& o = page->gameObject();
    ::ui::Label* t = ::ui::makeLabel(o, "Title", "MORE OPTIONS", {0, 700}, {1000, 160}, type::kTitle, kInk);
    t->bold = true;
    t->overflow = ::ui::Overflow::Shrink;
    // The reference to o is used during building alone. The inner action outlives this function
    // and so owns its copy of flip, which runs before the refresh so that the label shows the new
    // value.
    auto toggle = [&o](const char* name, float y, std::function<void()> flip) {
        ::ui::Button* b = actionButton(o, name, "", {190, y}, {440, 140}, [flip = std::move(flip)] {
            flip();
            AudioManager::playEffect(AudioID::Toggle);
            refreshMoreOptions();
        });
        return b;
    };
    rowLabel(o, "MotionLabel", "MOTION", 420);
    toggle("ReducedMotionToggle", 420, [] { PlayOptions::setReducedMotion(!PlayOptions::reducedMotion()); });
    rowLabel(o, "TextSizeLabel", "TEXT SIZE", 220);
    toggle("TextSizeToggle", 220, [] { PlayOptions::setLargeText(!PlayOptions::largeText()); });
    // Needs the getter and the setter, since a tap reads the present side and writes the next one.
    // The hooks are tested once, at build time, so they must be set before the screens are built.
    if (FlowHooks::sliderSide && FlowHooks::setSliderSide) {
        rowLabel(o, "SliderSideLabel", "SLIDER", 20);
        // Steps 0, 1, 2 and back to 0: both hands, left, right, both hands again.
        toggle("SliderSideToggle", 20, [] { FlowHooks::setSliderSide((FlowHooks::sliderSide() + 1) % 3); });
    }
    if (FlowHooks::holdToSteer && FlowHooks::setHoldToSteer) {
        rowLabel(o, "HoldSteerLabel", "HOLD TO STEER", -180);
        toggle("HoldSteerToggle", -180, [] { FlowHooks::setHoldToSteer(!FlowHooks::holdToSteer()); });
    }
    // Placed on the options screen and not on the page: it must hear onDisable when that screen
    // goes away, and it walks that screen's children to find the rows to hide.
    auto* pages = options.addComponent<OptionsPages>();
    pages->more = &o;
    actionButton(o, "LessOptionsButton", "UI-Icon-ArrowLeft", {-400, -760}, {180, 180}, [pages] { pages->open(false); });
    // Starts closed, which agrees with backPushed_ being false and hidden_ being empty.
    o.setActive(false);
    return o;
}

void buildMainMenu(ScreenSet& s) {
    engine::GameObject& m = s.screen("MainMenuScreen", {GameStateID::PreGame}, "SLOPES", true);
    // Play asks for a steering mode first until one was chosen.
    ::ui::Button* play = actionButton(m, "PlayButton", "PLAY", {0, 150}, {620, 220}, [] {
        // Asked at each tap, so the choice takes effect without rebuilding the menu. With no hook
        // the mode counts as not introduced and the tap leads to the input choice.
        bool introduced = FlowHooks::inputIntroduced && FlowHooks::inputIntroduced();
        EventManager::TriggerEvent(introduced ? KavrinEvent::Play : KavrinEvent::InputSelect);
    }, kGo);
    addLeadingIcon(*play, "UI-Icon-Play", kInk);
    flowButton(m, "CharactersButton", "CHARACTERS", {-240, -120}, {440, 160}, KavrinEvent::CharacterSelect);
    addLeadingIcon(*flowButton(m, "MissionsButton", "MISSIONS", {240, -120}, {440, 160}, KavrinEvent::Missions),
                   "UI-Icon-Trophy", kInk);
    addLeadingIcon(*flowButton(m, "DailyButton", "DAILY", {-240, -320}, {440, 160}, KavrinEvent::DailyChallenge),
                   "UI-Icon-Star", kInk);
    addLeadingIcon(*flowButton(m, "ShopButton", "SHOP", {240, -320}, {440, 160}, KavrinEvent::Shop, kWarm),
                   "UI-Icon-Cart", kInk);
    flowButton(m, "OptionsButton", "UI-Icon-Gear", {0, -560}, {200, 200}, KavrinEvent::Options);
    // Added by other features when their hooks are set; the menu works without them.
    if (FlowHooks::buildRewardMultiplierBadge) FlowHooks::buildRewardMultiplierBadge(m);
    if (FlowHooks::buildMainMenuCharacter) FlowHooks::buildMainMenuCharacter(m);
}

void buildOptions(ScreenSet& s) {
    engine::GameObject& o = s.screen("OptionsScreen", {GameStateID::Options}, "OPTIONS", true);
    // Made with no text: the trigger at the end of this function fills it in when the screen comes
    // up.
    actionButton(o, "SoundToggle", "", {0, 420}, {700, 150}, [] {
        AudioManager* m = AudioManager::instance();
        if (!m) return;
        // One button drives two flags. If both are on, both get muted; if just music is muted,
        // soundOn() is false, so mute is false and both come back on.
        const bool mute = soundOn();
        m->setSoundMuted(mute);
        m->setMusicMuted(mute);
        // Played after the flags change, so this click already falls under the new setting.
        AudioManager::playEffect(AudioID::Toggle);
        if (engine::GameObject* b = ::ui::findByName("SoundToggle")) setSoundLabel(*b);
    });
    // The steering toggle belongs to the skier, above the flow.
    rowLabel(o, "SteeringLabel", "STEERING", 200);
    if (FlowHooks::buildInputSelectionToggle) {
        // The hook may return null, and the object it returns may lack a kit button; in both cases
        // the effect and the sound are left off.
        if (engine::GameObject* t = FlowHooks::buildInputSelectionToggle(o, {190, 200})) {
            if (auto* b = t->getComponent<::ui::Button>()) {
                addButtonEffect(*b);
                b->onClick.add([] { AudioManager::playEffect(AudioID::Toggle); });
            }
        }
    }
    rowLabel(o, "QualityLabel", "QUALITY", 0);
    // The centres of a pair lie 270 apart and a toggle is 250 wide, which leaves a gap of 20.
    qualityToggle(o, "LowQualityToggle", "LOW", {20, 0}, QualityToggle::Choice::LowQuality);
    qualityToggle(o, "HighQualityToggle", "HIGH", {290, 0}, QualityToggle::Choice::HighQuality);
    rowLabel(o, "ShadowsLabel", "SHADOWS", -200);
    qualityToggle(o, "ShadowsOnToggle", "ON", {20, -200}, QualityToggle::Choice::ShadowsOn);
    qualityToggle(o, "ShadowsOffToggle", "OFF", {290, -200}, QualityToggle::Choice::ShadowsOff);
    // The hidden rhythm: tapping the title area.
    ::ui::Button* secret = ::ui::makeButton(o, "SecretTapArea", "", {0, 700}, {1000, 160}, Color(1, 1, 1, 0), "");
    auto* tracker = secret->gameObject().addComponent<TapPatternTracker>();
    // Goes straight to the tracker instead of through a KavrinButton: the 0.3 s cooldown would
    // swallow the quick taps of a rhythm.
    secret->onClick.add([tracker] { tracker->tap(); });
    flowButton(o, "BackButton", "UI-Icon-ArrowLeft", {-400, -760}, {180, 180}, KavrinEvent::Back);
    buildMoreOptionsPage(o);
    // Must follow buildMoreOptionsPage, which adds this component; looked up earlier it would be
    // null, and the button below would keep that null.
    auto* pages = o.getComponent<OptionsPages>();
    actionButton(o, "MoreOptionsButton", "MORE OPTIONS", {0, -590}, {700, 140}, [pages] {
        pages->open(true);
        // Brings the labels up to date as the page appears, since the values may have changed by
        // other means since the last refresh.
        refreshMoreOptions();
    });
    // Labels refresh and tracking switches on each time the screen comes up.
    auto* refresh = s.switches->addComponent<TriggerByState>();
    refresh->validStates = {GameStateID::Options};
    refresh->triggerTargets.push_back([] {
        if (engine::GameObject* b = ::ui::findByName("SoundToggle")) setSoundLabel(*b);
        refreshMoreOptions();
        refreshQualityToggles();
        TapPatternTracker::enableTracking();
    });
}

// The frame shared by the plain menus: background, title and back arrow. It returns the screen so
// that a feature's hook can fill in the content.
engine::GameObject& buildSimpleMenu(ScreenSet& s, const char* name, GameStateID id, const char* title, bool shop) {
    engine::GameObject& scr = s.screen(name, {id}, title, true);
    if (shop)
        addLeadingIcon(*flowButton(scr, "ShopButton", "SHOP", {0, -560}, {440, 160}, KavrinEvent::Shop, kWarm),
                       "UI-Icon-Cart", kInk);
    flowButton(scr, "BackButton", "UI-Icon-ArrowLeft", {-400, -760}, {180, 180}, KavrinEvent::Back);
    return scr;
}

void buildInputSelect(ScreenSet& s) {
    engine::GameObject& scr = s.screen("InputSelectScreen", {GameStateID::InputSelect}, "HOW DO YOU STEER?", true);
    actionButton(scr, "DragButton", "DRAG", {0, 150}, {620, 220}, [] {
        // The mode is set before Play is raised, so whatever Play starts already finds the choice
        // made: false for drag, true for slider. With no hook the tap still starts play.
        if (FlowHooks::chooseInput) FlowHooks::chooseInput(false);
        EventManager::TriggerEvent(KavrinEvent::Play);
    }, kGo);
    actionButton(scr, "SliderButton", "SLIDER", {0, -150}, {620, 220}, [] {
        if (FlowHooks::chooseInput) FlowHooks::chooseInput(true);
        EventManager::TriggerEvent(KavrinEvent::Play);
    }, kGo);
}

void buildDevOptions(ScreenSet& s) {
    engine::GameObject& scr = s.screen("DevOptionsScreen", {GameStateID::DevOptions}, "DEVELOPER OPTIONS", true);
    struct Toggle {
        const char* name;
        const char* text;
        bool* flag;
        float y;
    };
    // Static because the button actions keep pointers to these rows long after this function
    // returns.
    static const Toggle toggles[] = {
        {"InvulnerableToggle", "INVULNERABLE", &DevOptionsState::isPlayerInvulnerable, 360},
        {"AllCharactersToggle", "ALL CHARACTERS", &DevOptionsState::isAllCharactersSelectable, 180},
        {"FreeCharactersToggle", "FREE SLOT MACHINE", &DevOptionsState::freeCharacters, 0},
    };
    for (const Toggle& t : toggles) {
        ::ui::Button* b = actionButton(scr, t.name, "", {0, t.y}, {760, 150}, nullptr);
        // Set once from the flags as they are now; later only a tap rewrites the text, so a flag
        // changed elsewhere would not show.
        b->setText(onOff(t.text, *t.flag));
        const Toggle* tp = &t;
        // Fills the slot made by the null action passed above. This counts on makeActionButton
        // having put that action last in onClick, even though it is empty; with an empty list
        // back() would be undefined.
        b->gameObject().getComponent<KavrinButton>()->onClick.back() = [tp] {
            *tp->flag = !*tp->flag;
            if (engine::GameObject* o = ::ui::findByName(tp->name)) setLabel(*o, onOff(tp->text, *tp->flag));
        };
    }
    static KavrinDialogNote* resetNote = nullptr;
    actionButton(scr, "ResetSavesButton", "RESET SAVES", {0, -250}, {760, 150}, [] {
        // Merely requests the wipe. The saves stay as they are for the rest of this session, which
        // is what the dialog tells the player.
        GameInitialization::triggerDeleteOnNextBoot();
        // Created at the first press and reused from then on, so repeated presses do not pile up
        // notes.
        if (!resetNote) resetNote = new KavrinDialogNote();
        resetNote->show("RESET REQUESTED", "Will wipe all saves clean on next reboot.");
    }, kWarm);
    flowButton(scr, "DebugCoinsButton", "+1000 COINS", {0, -430}, {760, 150}, KavrinEvent::DebugCoins);
    flowButton(scr, "BackButton", "UI-Icon-ArrowLeft", {-400, -760}, {180, 180}, KavrinEvent::Back);
}

void buildResults(ScreenSet& s) {
    engine::GameObject& scr = s.screen("ResultsScreen", {GameStateID::PostGame}, "RESULTS", true);
    addLeadingIcon(*flowButton(scr, "PlayButton", "PLAY AGAIN", {0, -300}, {620, 220}, KavrinEvent::Play, kGo),
                   "UI-Icon-Play", kInk);
    addLeadingIcon(*flowButton(scr, "ShopButton", "SHOP", {240, -560}, {400, 160}, KavrinEvent::Shop, kWarm),
                   "UI-Icon-Cart", kInk);
    // Raises Back and leaves it to the results state to decide where that leads, unlike the pause
    // screen's menu button, which names PreGame.
    flowButton(scr, "HomeButton", "MENU", {-240, -560}, {400, 160}, KavrinEvent::Back);
}

void buildGameScreens(ScreenSet& s) {
    // No title and no background, so the run stays visible behind the buttons.
    engine::GameObject& hud = s.screen("GameHud", {GameStateID::Play}, nullptr, false);
    ::ui::Button* pause = flowButton(hud, "PauseButton", "UI-Icon-Pause", {0, 0}, {150, 150}, KavrinEvent::Back);
    ::ui::Widget* pw = ::ui::widgetOf(pause->gameObject());
    pw->setAnchor({1, 1});
    // Counted from the top right corner set just above, so the button keeps 40 from both edges
    // whatever the screen's shape.
    pw->setPosition({-40, -40});
    // A pad's Start (and P) pauses a run and resumes it.
    ::ui::Focus::pauseButtonNames = {"PauseButton", "ResumeButton"};
    // Slider steering's thumb along the bottom edge.
    if (FlowHooks::buildSliderWidget) FlowHooks::buildSliderWidget(hud);

    // Under it the renderer darkens the whole scene (the pause state says so).
    engine::GameObject& p = s.screen("PauseScreen", {GameStateID::Pause}, "PAUSED", false);
    addLeadingIcon(*flowButton(p, "ResumeButton", "RESUME", {0, 100}, {620, 200}, KavrinEvent::Back, kGo),
                   "UI-Icon-Play", kInk);
    // Cannot raise Back, as the resume button above already uses it in this state; PreGame asks
    // for the menu outright.
    flowButton(p, "QuitRunButton", "MAIN MENU", {0, -160}, {620, 180}, KavrinEvent::PreGame);
    if (FlowHooks::buildPauseMissionList) FlowHooks::buildPauseMissionList(p, {0, -600});

    // Nothing to press here: the screen shows its title for as long as the state lasts.
    s.screen("ResumeScreen", {GameStateID::Resuming}, "GET READY", false);

    engine::GameObject& wait = s.screen("EndOfRunScreen", {GameStateID::EndGameWait}, "CONTINUE?", false);
    ::ui::Button* skip = ::ui::makeButton(wait, "SkipTapArea", "", {0, 0}, {100, 100}, Color(1, 1, 1, 0), "");
    ::ui::Widget* sw = ::ui::widgetOf(skip->gameObject());
    sw->stretchToParent();
    // Below the offer, so a tap on one of its buttons reaches that button and does not count as a
    // skip.
    sw->depth = -1;
    auto* skipper = skip->gameObject().addComponent<SkipEndGameWait>();
    // Like the continue buttons below, this calls its component directly, so a shared cooldown
    // still running from an earlier tap does not block it here.
    skip->onClick.add([skipper] { skipper->UI_onTap(); });

    ::ui::Widget* offer = ::ui::makeWidget(wait, "ContinueOffer", {0, -100}, {1000, 600});
    engine::GameObject& o = offer->gameObject();
    auto* availability = o.addComponent<ContinueAvailability>();
    ::ui::Button* byAd = ::ui::makeButton(o, "ContinueAdButton", "WATCH AD", {-240, 0}, {440, 200}, kGo);
    ::ui::Button* byCoins = ::ui::makeButton(o, "ContinueCoinsButton", "", {240, 0}, {440, 200}, kWarm);
    // Lives on the coin button but serves both ways to continue; the ad button calls into this
    // same component.
    auto* cost = byCoins->gameObject().addComponent<ContinueButton>();
    // The price arrives through this callback, which is why the button was made with an empty
    // text.
    cost->coinCostLabel = [byCoins](const std::string& text) { byCoins->setText(text); };
    byAd->onClick.add([cost] { cost->UI_continueByAd(); });
    byCoins->onClick.add([cost] { cost->UI_continueByCoins(); });
    ::ui::Button* adOff = ::ui::makeButton(o, "ContinueAdButtonDisabled", "WATCH AD", {-240, 0}, {440, 200}, kGo);
    // A twin in the same place as the live button, for when that way to continue is not on offer.
    // Position and size must match, or the button would jump when the two are swapped.
    adOff->setInteractable(false);
    ::ui::Button* coinsOff = ::ui::makeButton(o, "ContinueCoinsButtonDisabled", std::to_string(Continue::COIN_COST),
                                              {240, 0}, {440, 200}, kWarm);
    coinsOff->setInteractable(false);
    // The price carries its coin, as every price in the game does.
    for (::ui::Button* b : {byCoins, coinsOff}) ::ui::makeSprite(b->gameObject(), "ContinueCoinIcon", "UI-Icon-Coin", {-115, 0}, {72, 72});
    // Given to both twins, so that they differ in being usable and not in their icon.
    for (::ui::Button* b : {byAd, adOff}) addLeadingIcon(*b, "UI-Icon-Play", kInk);
    ::ui::Label* hint = ::ui::makeLabel(o, "ContinueHint", "Tap to skip", {0, -220}, {800, 90}, type::kBody, kWhite);
    // Outlined in ink: white alone vanishes on the snow behind it.
    hint->bold = true;
    hint->effect = ::ui::TextEffect::Outline;
    hint->effectColor = kInk;
    hint->effectDistance = Vec2(3, -3);
    availability->adButton = &byAd->gameObject();
    availability->coinButton = &byCoins->gameObject();
    availability->adButtonDisabled = &adOff->gameObject();
    availability->coinButtonDisabled = &coinsOff->gameObject();
    availability->otherVisuals = &hint->gameObject();
    availability->fade = o.addComponent<ContinueFade>();
    // Called by hand before the curve is replaced; keep this order, so that nothing set up by
    // initialize() can overwrite the curve below.
    availability->fade->initialize();
    // Up to full within the first second of the wait, so the offer is readable (and takes
    // taps) for most of it rather than only at its end.
    availability->fade->fadeInCurve = [](float t) {
        // Reaches 1 at a third of the span and stays there. At t = 1/6, u is 0.5 and the result is
        // 0.25 * 2 = 0.5; the curve starts and ends with no slope, so the fade has no visible
        // jerk.
        const float u = std::min(1.0f, t * 3.0f);
        return u * u * (3.0f - 2.0f * u);
    };

    engine::GameObject& tutorial = s.screen("TutorialScreen", {GameStateID::Tutorial}, "HOW TO PLAY", true);
    flowButton(tutorial, "StartButton", "START", {0, -400}, {620, 220}, KavrinEvent::Forward, kGo);
}

// Builds one panel with three layouts on top of each other and hands their roots to ToastUI. The
// labels are reached through onShown alone, so ToastUI needs no knowledge of them.
void buildToast(::ui::UIRoot& root) {
    ::ui::Sprite* panel = ::ui::makePanel(root.gameObject(), "Toast", {0, 0}, {1000, 180}, Color(1, 1, 1, 0.95f));
    panel->setAnchor({0.5f, 1});
    // Anchored by its top edge, 24 below the screen's.
    panel->setPosition({0, -ToastUI::marginToScreenEdgeDouble});
    panel->depth = 50;
    engine::GameObject& t = panel->gameObject();
    engine::GameObject& basic = ::ui::makeWidget(t, "BasicToast", {0, 0}, {1000, 180})->gameObject();
    ::ui::Label* title = ::ui::makeLabel(basic, "Title", "", {0, 30}, {940, 70}, type::kBody, kInk);
    title->bold = true;
    ::ui::Label* sub = ::ui::makeLabel(basic, "Subtitle", "", {0, -40}, {940, 60}, type::kSmall, kInk);
    engine::GameObject& set = ::ui::makeWidget(t, "MissionSetToast", {0, 0}, {1000, 180})->gameObject();
    ::ui::Label* setTitle = ::ui::makeLabel(set, "Title", "", {-80, 30}, {780, 70}, type::kBody, kInk);
    ::ui::Label* setSub = ::ui::makeLabel(set, "Subtitle", "", {-80, -40}, {780, 60}, type::kSmall, kInk);
    ::ui::Label* mult = ::ui::makeLabel(set, "Multiplier", "", {400, 0}, {160, 140}, type::kHeadline, kWarm);
    engine::GameObject& daily = ::ui::makeWidget(t, "DailyWordToast", {0, 0}, {1000, 180})->gameObject();
    ::ui::Label* all = ::ui::makeLabel(daily, "DailyWordAll", "", {0, 30}, {940, 70}, type::kBody, kInk);
    ::ui::Label* got = ::ui::makeLabel(daily, "DailyWordCollected", "", {0, -40}, {940, 60}, type::kSmall, kInk);
    auto* toast = t.addComponent<ToastUI>();
    toast->basicRoot = &basic;
    toast->missionSetRoot = &set;
    toast->dailyWordRoot = &daily;
    // Must equal the panel's height above, just as anchoredToTop must agree with its anchor.
    toast->toastHeight = 180;
    toast->anchoredToTop = true;
    for (::ui::Label* l : {title, sub, setTitle, setSub, mult, all, got}) l->reserveText(ToastUI::keptTextRoom);
    // Captures by copy, as the label pointers are locals that end with this function. It fills the
    // labels of all three layouts without asking which one shows, so a layout never keeps text
    // from an earlier toast.
    toast->onShown = [=](const ToastUI::ToastText& text) {
        title->setText(text.title);
        sub->setText(text.subtitle);
        setTitle->setText(text.title);
        setSub->setText(text.subtitle);
        mult->setText(text.multiplier);
        // The daily word has no fields of its own: the whole word travels in subtitle and the
        // collected part in multiplier.
        all->setText(text.subtitle);
        got->setText(text.multiplier);
    };
}
}  // namespace

// Builds the whole interface once. The hooks are called during this run, so a feature that sets
// its hook later adds nothing. Three roots at 0, 100 and 200 stack the screens, the dialogs and
// the wipe.
void buildScreens(engine::World& w) {
    ::ui::Kit::get().init();
    ::ui::UIRoot* root = ::ui::makeRoot(w, "UIRoot", 0);
    engine::GameObject* switches = w.createObject("ScreenSwitches");
    ScreenSet s{w, root, switches};
    buildMainMenu(s);
    buildOptions(s);
    // The flag is false because a shop button inside the shop would lead nowhere new.
    buildSimpleMenu(s, "ShopScreen", GameStateID::Shop, "SHOP", false);
    engine::GameObject& daily = buildSimpleMenu(s, "DailyChallengeScreen", GameStateID::DailyChallenge, "DAILY CHALLENGE", false);
    // Called once the screen exists, as the hook adds to it. Without a hook the player still gets
    // the title and the back arrow.
    if (FlowHooks::buildDailyChallengeScreen) FlowHooks::buildDailyChallengeScreen(daily);
    engine::GameObject& missions = buildSimpleMenu(s, "MissionsScreen", GameStateID::Missions, "MISSIONS", true);
    if (FlowHooks::buildMissionsScreen) FlowHooks::buildMissionsScreen(missions);
    engine::GameObject& characters =
        buildSimpleMenu(s, "CharacterSelectScreen", GameStateID::CharacterSelect, "CHARACTERS", true);
    if (FlowHooks::buildCharacterSelectScreen) FlowHooks::buildCharacterSelectScreen(characters);
    buildInputSelect(s);
    buildDevOptions(s);
    buildResults(s);
    buildGameScreens(s);
    buildToast(*root);

    // Dialogs above the screens, the transition wipe above everything.
    ::ui::UIRoot* dialogs = ::ui::makeRoot(w, "DialogRoot", 100);
    dialogs->gameObject().addComponent<KavrinDialogUIRoot>();
    ::ui::UIRoot* overlayRoot = ::ui::makeRoot(w, "OverlayRoot", 200);
    ::ui::Sprite* wipe = ::ui::makeSprite(overlayRoot->gameObject(), "TransitionOverlay", "UI-White", {0, 0}, {100, 100},
                                          Color(0.93f, 0.96f, 1.0f, 1));
    wipe->stretchToParent();
    // Starts clear; at full alpha this sprite would hide the whole interface before the first
    // transition.
    wipe->alpha = 0;
    wipe->gameObject().addComponent<FillUnfillSprite>();
}

// Shows the loading picture. It initializes the kit itself, because it may run before buildScreens
// does.
void buildSplash(engine::GameObject& loader) {
    ::ui::Kit::get().init();
    engine::World& w = loader.world();
    ::ui::UIRoot* root = ::ui::makeRoot(w, "SplashRoot", 300);
    // Hung under the loader so that the splash goes away with it and needs no removal of its own.
    // Its root at 300 lies above the wipe's 200.
    root->transform().setParent(&loader.transform(), false);
    ::ui::Sprite* bg = ::ui::makeSprite(root->gameObject(), "Splash", "UI-Gradient", {0, 0}, {100, 100}, kSky);
    bg->stretchToParent();
    // Keeps taps from reaching screens that may already stand underneath while loading goes on.
    bg->blocksTouches = true;
    ::ui::Label* name = ::ui::makeLabel(root->gameObject(), "SplashTitle", "SLOPES", {0, 120}, {1000, 240}, type::kDisplay, kWhite);
    name->bold = true;
    name->effect = ::ui::TextEffect::Shadow;
    ::ui::makeSprite(root->gameObject(), "SplashStar", "UI-Icon-Star", {0, -160}, {160, 160}, kWhite);
}

}  // namespace slopes::flow
