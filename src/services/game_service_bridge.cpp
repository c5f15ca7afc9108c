/*
 * Keeps one implementation behind static calls, so callers need no object of their own. initialize
 * picks and creates it, hooks its two events and starts the sign-in; completion and scores then
 * come back through the bridge's own events. Before that, the queries give empty or zero values
 * and the commands do nothing beyond, for some, a warning in the log.
 */
#include "services/game_service_bridge.h"

#include "platform/engine/log.h"
#include "platform/engine/trace.h"
#include "platform/engine/world.h"
#include "services/game_service_fake.h"
#include "services/game_service_google.h"
#include "services/service_settings.h"

namespace slopes {

namespace {
// The bridge's handlers are static and have no object to name as owner, so this constant's address
// serves as their key for adding and removing. Its value is never read.
const char kBridge = 0;
}

void GameServiceBridge::initialize() {
    // The setting is read only while no implementation exists; changing it later has no effect on
    // the one already made.
    if (!surrogate) {
        engine::World& w = engine::world();
        if (ServiceSettings::current().gameService == "play") {
            engine::GameObject* o = w.createObject("GameServiceBridge-Play");
            w.keepAlive(o);
            surrogate = o->addComponent<GameServiceGoogle>();
        } else {
            engine::GameObject* o = w.createObject("GameServiceBridge-Fake");
            w.keepAlive(o);
            surrogate = o->addComponent<GameServiceFake>();
        }
    }
    if (surrogate->isReady()) return;
    // initialize may run again before sign-in completes, so each handler is removed before it is
    // added and an event isn't passed on twice.
    surrogate->initializationCompleteEvent.remove(&kBridge, &GameServiceBridge::onInitComplete);
    surrogate->initializationCompleteEvent.add(&kBridge, &GameServiceBridge::onInitComplete);
    surrogate->scoresReceivedEvent.remove(&kBridge, &GameServiceBridge::handleScores);
    surrogate->scoresReceivedEvent.add(&kBridge, &GameServiceBridge::handleScores);
    // Must come after the hooks: the fake raises its completion event inside this call, and the
    // bridge's listeners hear it before initialize returns.
    surrogate->authenticate();
}

void GameServiceBridge::onInitComplete() {
    engine::trace::event("gameServiceReady", {{"player", playerName()}});
    initializationCompleteEvent.invoke();
}

bool GameServiceBridge::isReady() { return surrogate && surrogate->isReady(); }
std::string GameServiceBridge::playerId() { return surrogate ? surrogate->playerId() : std::string(); }
std::string GameServiceBridge::playerName() { return surrogate ? surrogate->playerName() : std::string(); }
std::string GameServiceBridge::playerRankFormatted() { return surrogate ? surrogate->playerRankFormatted() : std::string(); }
int64_t GameServiceBridge::bestScore() { return surrogate ? surrogate->bestScore() : 0; }

void GameServiceBridge::showLeaderboards() {
    if (!surrogate) return engine::log::warning("Cannot show leaderboards: game service implementation surrogate not set.");
    surrogate->showLeaderboards();
}

void GameServiceBridge::submitScore(int64_t score) {
    if (!surrogate) return engine::log::warning("Cannot submit score: game service implementation surrogate not set.");
    surrogate->submitScore(score);
}

void GameServiceBridge::requestScores() {
    if (!surrogate) return engine::log::warning("Cannot request scores: game service implementation surrogate not set.");
    surrogate->requestScores();
}

void GameServiceBridge::submitAchievementState(const std::string& id, int steps) {
    if (surrogate) surrogate->submitAchievementState(id, steps);
}

void GameServiceBridge::showAchievements() {
    if (surrogate) surrogate->showAchievements();
}

bool GameServiceBridge::isAchievementUnlocked(const std::string& id) {
    // With no implementation everything counts as unlocked, which tells callers there is nothing
    // worth sending.
    return surrogate ? surrogate->isAchievementUnlocked(id) : true;
}

void GameServiceBridge::signOut() {
    // Signing out is done on the concrete types, so another implementation would need its own
    // branch here. A null surrogate fails both casts and nothing happens.
    if (auto* google = dynamic_cast<GameServiceGoogle*>(surrogate)) google->signOut();
    // The stand-in signs out too: a note saying "Signing out" over a player still signed
    // in would be a lie.
    else if (auto* fake = dynamic_cast<GameServiceFake*>(surrogate))
        fake->signOut();
}

void GameServiceBridge::resetForTests() {
    // Only the pointer is dropped; the object belongs to the world, and the next initialize
    // creates a new one.
    surrogate = nullptr;
    initializationCompleteEvent.clear();
    scoresReceivedEvent.clear();
}

}  // namespace slopes
