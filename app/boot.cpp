#include "app/boot.h"

#include "buddies/buddies_install.h"
#include "buddies/follower.h"
#include "characters/ability_holders.h"
#include "characters/ability_kinds.h"
#include "characters/character_hooks.h"
#include "characters/character_screens.h"
#include "course/course_templates.h"
#include "course/level.h"
#include "pickups/pickups_install.h"
#include "flow/startup.h"
#include "flow/play_options.h"
#include "hazards/freeze_objects.h"
#include "hazards/install_hazards.h"
#include "hazards/saw_blades.h"
#include "missions/missions_install.h"
#include "daily/daily_install.h"
#include "persistence/data_serializer.h"
#include "platform/engine/trace.h"
#include "platform/engine/draw2d.h"
#include "platform/engine/world.h"
#include "course/course_meshes.h"
#include "course/set_looks.h"
#include "platform/ui/ui_root.h"
#include "scoring/distance_travelled.h"
#include "scoring/install_scoring.h"
#include "services/install_services.h"
#include "scoring/player_save.h"
#include "scoring/wallet.h"
#include "skier/autopilot.h"
#include "skier/run_report.h"
#include "skier/skier_scene.h"
#include "app/bot.h"
#include "app/display.h"
#include "quality/game_quality.h"
#include "platform/engine/automation.h"
#include "audio/audio_manager.h"
#include "flow/game_controller.h"
#include "skier/controller.h"

namespace app {

void installAbilityEffects() {
    using slopes::AbilityHooks;
    using slopes::CharacterAbility;
    AbilityHooks::buildEffect = [](CharacterAbility kind, engine::World& w, engine::Transform& parent) -> engine::GameObject* {
        if (kind == CharacterAbility::ObjectConverter) return &slopes::buildSawBlades(w, parent)->gameObject();
        if (kind == CharacterAbility::Freeze) return &slopes::buildFreezeObjects(w, parent)->gameObject();
        return nullptr;
    };
    AbilityHooks::setBladesLevel = [](engine::GameObject& blades, int level) {
        if (auto* b = blades.getComponent<slopes::SawBlades>()) b->setLevel(level);
    };
    AbilityHooks::clearBlades = [](engine::GameObject& blades) {
        if (auto* b = blades.getComponent<slopes::SawBlades>()) b->clear();
    };
    AbilityHooks::setFreezeCooldown = [](float seconds) { slopes::FreezeObjects::coolDown = seconds; };
    AbilityHooks::addDistanceMultiplier = [](float m) { slopes::DistanceTravelled::addMultiplier(m); };
    AbilityHooks::removeDistanceMultiplier = [](float m) { slopes::DistanceTravelled::removeMultiplier(m); };
}

namespace {
// The character screens pay through the scoring's wallet and follow its coins.
void installCharacterHooks() {
    slopes::CharacterHooks::ownedCoins = [] { return slopes::PlayerSave::coins(); };
    slopes::CharacterHooks::outOfCoinsNotification = [](const std::string& text) {
        slopes::Wallet::outOfCoinsNotification(text);
    };
    static const char coinsToken = 0;
    slopes::PlayerSave::ownedCoinsChanged.removeOwner(&coinsToken);
    slopes::PlayerSave::ownedCoinsChanged.add(&coinsToken, [] { slopes::CharacterHooks::coinsChanged.invoke(); });
    slopes::installCharacterScreens();
}

// The quality switches and the start-up's ambient light reach the window's renderer.
void installRendererHooks() {
    slopes::GameQuality::applyShadows = [](bool on) {
        engine::trace::event("shadows", {{"on", on}});
        setWindowShadows(on);
    };
    slopes::GameQuality::applyEngineQuality = [](int level, int targetFrameRate) {
        engine::trace::event("engineQuality", {{"level", level}, {"targetFrameRate", targetFrameRate}});
        // A fixed-step run is not paced by the clock: its frames go as fast as they come.
        setWindowQuality(level, engine::automation::launchSettings().fixedStep ? 0 : targetFrameRate);
    };
    slopes::GameInitialization::hooks().ambientLight = [](float sr, float sg, float sb, float er, float eg, float eb,
                                                          float gr, float gg, float gb) {
        engine::trace::event("ambientLight", {{"skyR", sr}, {"skyG", sg}, {"skyB", sb},
                                              {"equatorR", er}, {"equatorG", eg}, {"equatorB", eb},
                                              {"groundR", gr}, {"groundG", gg}, {"groundB", gb}});
        setWindowAmbient(engine::Color(sr, sg, sb, 1), engine::Color(er, eg, eb, 1), engine::Color(gr, gg, gb, 1));
    };
    // Each level set's light, fog and time of day, blended at the set's start.
    slopes::CourseLookHooks::apply = [](const slopes::CourseLook& l) {
        setWindowAmbient(l.ambientSky, l.ambientEquator, l.ambientGround);
        setWindowSunAndFog(l.sunDirection, l.sunColor, l.fogColor, l.fogStart, l.fogEnd);
    };
}

// On a phone: the screen stays on while a run is skied (not while paused), and the
// player's crash buzzes, unless the sound is switched off.
void installPhoneHooks() {
    static const char token = 0;
    using slopes::GameController;
    for (engine::Event<>* on : {&GameController::gameStartedEvent, &GameController::gameResumedEvent}) {
        on->removeOwner(&token);
        on->add(&token, [] { keepScreenOn(true); });
    }
    for (engine::Event<>* off : {&GameController::gamePausedEvent, &GameController::gameEndedEvent}) {
        off->removeOwner(&token);
        off->add(&token, [] { keepScreenOn(false); });
    }
    slopes::Controller::playerDead.removeOwner(&token);
    slopes::Controller::playerDead.add(&token, [] {
        if (!slopes::AudioManager::soundMuted()) buzz(120);
    });
}
}  // namespace

// Start-up steps whose inner working is ours to choose and that need nothing more than
// to exist today: each is filled so the start-up order runs every step.
static void installQuietStartupSteps() {
    slopes::GameInitialization::Hooks& h = slopes::GameInitialization::hooks();
    // The UI roots follow the window's size themselves, every frame.
    h.screenSize = [] {};
    // One palette (src/ui/palette.h) for every screen.
    h.colourThemes = [] {};
    // Effects are built by the folders that show them (coins, near misses, the skier).
    h.effects = [] {};
    // Screenshots come from --screenshot; the named object marks where the tool lives.
    h.screenshot = [] {
        if (!engine::World::get().find("KavrinScreenshot")) engine::World::get().createObject("KavrinScreenshot");
    };
    // The mesh groups load with the pools, once the meshes are registered.
    h.meshGroups = [] {};
    // No store to rate the game in: the prompt never shows.
    h.ratingPrompt = [] {};
    // Every skier carries its own shield; one built without it is never saved.
    slopes::Controller::savedByShield = [] { return false; };
}

void bootGame(engine::World& world) {
    // Every record written goes into the trace.
    static const char saveToken = 0;
    slopes::DataSerializer::recordSavedEvent().removeOwner(&saveToken);
    slopes::DataSerializer::recordSavedEvent().add(
        &saveToken, [](std::string_view key) { engine::trace::event("save", {{"key", key}}); });
    // Meshes first: the course templates look their meshes up by name.
    slopes::registerCourseMeshes();
    // The pickups' coins come before the course's plain templates of the same paths.
    slopes::installPickups(world);
    // The moving obstacles' templates go first: the course registers plain ones only
    // where nobody did.
    slopes::registerHazards(world);
    slopes::registerCourseTemplates(world);
    slopes::flow::addSceneContents(slopes::InitSceneLoader::SCENE_GAME,
                                   [](engine::World& w) { w.instantiate("Level"); });
    slopes::installSkier();
    installAbilityEffects();
    slopes::registerAbilityHolders(world);
    slopes::installBuddies(world);
    // Every buddy's speech bubble listens for buddies dying: room for a long chain's worth.
    slopes::Follower::followerDeathEvent.reserve(64);
    slopes::installHazards();
    slopes::RunReport::install();
    slopes::installScoring();
    slopes::installMissions();
    slopes::installDaily(world);
    slopes::installServices();
    installCharacterHooks();
    static slopes::Autopilot autopilot(engine::automation::launchSettings().seed);
    autopilot.setSteering(app::botSettings().slider, app::botSettings().steeringGiven);
    app::setAutopilot([](engine::World& w, engine::Input& in) { autopilot.feed(w, in); });
    // Once, before anything saves: a folder that cannot be written is said now, not at
    // every save.
    slopes::DataSerializer::checkFolderWritable();
    slopes::DataSerializer::removeLeftoverTemps();
    installRendererHooks();
    // The browser's page says whether the system asks for reduced motion (set when its
    // canvas opened); a desktop has no such wish to read.
    if (!slopes::PlayOptions::systemPrefersReducedMotion) slopes::PlayOptions::systemPrefersReducedMotion = [] { return false; };
    slopes::PlayOptions::load();
    // Meshes, sounds and textures are built once at start and kept: nothing to release.
    slopes::LevelHooks::releaseUnusedResources = [] {};
    // The desktop and the browser always show their pointer.
    slopes::GameInitialization::hooks().showPointer = [] {};
    installPhoneHooks();
    installQuietStartupSteps();
    slopes::flow::bootGame(world);
}

const engine::DrawList2D& gameOverlay() {
    // Refilled each frame; the list keeps its capacity, so steady frames do not allocate.
    static engine::DrawList2D overlay;
    overlay.clear();
    ui::buildDrawList(overlay);
    return overlay;
}

}  // namespace app
