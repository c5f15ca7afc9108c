/*
 * Signs the player in through the plugin and turns the plugin's answers into the events the game
 * listens to. authenticate() hooks up the plugin's events; authSuccess() then stores the player,
 * asks for the personal score and the achievements and announces readiness. A scores request that
 * succeeds ends in handleScores(), which delivers the list at once if the player is in it, or
 * parks it in tempScores until the personal score arrives or fails. Whether tempScores is filled
 * tells a personal score that completes a list from the one asked for at sign-in.
 */
#include "services/game_service_google.h"

#include "persistence/data_container.h"
#include "services/service_dialogs.h"
#include "services/service_settings.h"

namespace slopes {

void GameServiceGoogle::awake() { plugin.script = ServiceSettings::current().play; }

const std::string& GameServiceGoogle::leaderboardId() const { return ServiceSettings::current().leaderboardId; }

// Loads the container on demand, since signOut() may come before authenticate(). Once it exists,
// authenticate() takes the interactive path.
void GameServiceGoogle::saveBlock(bool blocked) {
    if (!autoAuthenticateBlockData)
        autoAuthenticateBlockData = DataContainer::create<BoolContainer>(AUTO_AUTH_BLOCKED_CONTAINER_PATH);
    autoAuthenticateBlockData->data = blocked;
    autoAuthenticateBlockData->save();
}

void GameServiceGoogle::authenticate() {
    // Each handler is removed before it is added, so a repeated sign-in does not leave it
    // subscribed twice.
    plugin.authSucceeded.remove(this, &GameServiceGoogle::authSuccess);
    plugin.authSucceeded.add(this, &GameServiceGoogle::authSuccess);
    plugin.authFailed.remove(this, &GameServiceGoogle::authFailed);
    plugin.authFailed.add(this, &GameServiceGoogle::authFailed);
    plugin.scoresLoaded.remove(this, &GameServiceGoogle::handleScores);
    plugin.scoresLoaded.add(this, &GameServiceGoogle::handleScores);
    plugin.scoresFailed.remove(this, &GameServiceGoogle::handleScoresFailed);
    plugin.scoresFailed.add(this, &GameServiceGoogle::handleScoresFailed);
    if (autoAuthenticateBlockData) {
        // A second call (the sign-in button): the player asks, so ask the player.
        plugin.signInInteractively();
        return;
    }
    autoAuthenticateBlockData = DataContainer::create<BoolContainer>(AUTO_AUTH_BLOCKED_CONTAINER_PATH);
    if (!autoAuthenticateBlockData->data) plugin.signInSilently();
}

void GameServiceGoogle::authSuccess(const std::string& id) {
    saveBlock(false);
    // A new sign-in may be another player, so the best score and rank of the previous one are
    // dropped.
    bestScore_ = 0;
    playerId_ = id;
    playerName_ = plugin.localPlayerName();
    playerRankFormatted_.clear();
    plugin.playerScoreLoaded.remove(this, &GameServiceGoogle::handlePersonalScore);
    plugin.playerScoreLoaded.add(this, &GameServiceGoogle::handlePersonalScore);
    plugin.playerScoreFailed.remove(this, &GameServiceGoogle::handlePersonalScoreFailed);
    plugin.playerScoreFailed.add(this, &GameServiceGoogle::handlePersonalScoreFailed);
    // Asked for only after both handlers are subscribed, so an immediate answer is not lost.
    plugin.loadPlayerScore(leaderboardId());
    achievementMeta = plugin.loadAchievements();
    // Comes last: listeners already find the player's id, name and achievements in place.
    initializationCompleteEvent.invoke();
}

void GameServiceGoogle::authFailed(const std::string&) {
    // Must be read before saveBlock(true) overwrites the flag. The note appears only when the flag
    // was still false, so a second failure in a row stays quiet.
    const bool wasAllowed = autoAuthenticateBlockData && !autoAuthenticateBlockData->data;
    if (wasAllowed)
        showNote("UI-Icon-Check", "Login Failed", "Login to Game Services failed. Log in to use leaderboards.");
    saveBlock(true);
    plugin.playerScoreLoaded.remove(this, &GameServiceGoogle::handlePersonalScore);
    plugin.playerScoreFailed.remove(this, &GameServiceGoogle::handlePersonalScoreFailed);
    // A list still waiting for the personal score is dropped, not delivered.
    tempScores.reset();
}

void GameServiceGoogle::signOut() {
    plugin.signOut();
    saveBlock(true);
}

void GameServiceGoogle::showLeaderboards() { plugin.showLeaderboardOverlay(leaderboardId()); }

void GameServiceGoogle::submitScore(int64_t score) { plugin.submitScore(leaderboardId(), score, ""); }

void GameServiceGoogle::requestScores() { plugin.loadScoresAroundPlayer(leaderboardId()); }

void GameServiceGoogle::handleScores(const std::vector<services::PlayScore>& scores) {
    std::vector<ScoreDataItem> list;
    bool playerListed = false;
    for (const services::PlayScore& s : scores) {
        list.push_back({s.displayName, s.value});
        // The highest value of anyone listed, not just the player: with 700 from the player and
        // 900 from a rival it becomes 900.
        bestScore_ = std::max(bestScore_, s.value);
        if (s.playerId == playerId_) {
            playerRankFormatted_ = s.formattedRank;
            playerListed = true;
        }
    }
    if (playerListed) {
        // The event carries a pointer to this member, so the list outlives the call; the next
        // answer overwrites it.
        received_ = std::move(list);
        scoresReceivedEvent.invoke(&received_);
        plugin.reloadData();
        return;
    }
    // The window missed the player: fetch the player's own score and append it.
    tempScores = std::move(list);
    plugin.loadPlayerScore(leaderboardId());
}

void GameServiceGoogle::handlePersonalScore(const services::PlayScore* score) {
    playerRankFormatted_ = score ? score->formattedRank : std::string();
    // The score asked for right after sign-in arrives with no list waiting: nothing to deliver.
    if (!tempScores) {
        if (score) bestScore_ = std::max(bestScore_, score->value);
        return;
    }
    if (score) tempScores->push_back({score->displayName, score->value});
    received_ = std::move(*tempScores);
    tempScores.reset();
    scoresReceivedEvent.invoke(&received_);
    plugin.reloadData();
}

// The waiting list is still delivered, just without the player's row.
void GameServiceGoogle::handlePersonalScoreFailed() {
    if (!tempScores) return;
    received_ = std::move(*tempScores);
    tempScores.reset();
    scoresReceivedEvent.invoke(&received_);
}

void GameServiceGoogle::handleScoresFailed() {
    // A null list tells listeners that loading failed.
    scoresReceivedEvent.invoke(nullptr);
    plugin.reloadData();
}

void GameServiceGoogle::submitAchievementState(const std::string& achievementId, int currentSteps) {
    plugin.setSteps(achievementId, currentSteps);
    // Reaching the total also unlocks: with totalSteps 50, a count of 49 only sets the steps, 50
    // does both.
    for (const services::PlayAchievement& a : achievementMeta)
        if (a.id == achievementId && currentSteps >= a.totalSteps) plugin.unlock(achievementId, true);
    // Refreshes the cached copy that isAchievementUnlocked() answers from.
    achievementMeta = plugin.loadAchievements();
}

// Searches from the back, so the last entry wins if an id occurs twice. An id not in the list
// counts as unlocked, which is also the answer while the list is empty.
bool GameServiceGoogle::isAchievementUnlocked(const std::string& id) {
    for (auto it = achievementMeta.rbegin(); it != achievementMeta.rend(); ++it)
        if (it->id == id) return it->progress() >= 1.0f;
    return true;
}

void GameServiceGoogle::dispose() { world().destroy(&gameObject()); }

void GameServiceGoogle::onDestroy() {
    // The two sign-in events share one signature and fit in a loop; the others differ and are
    // released one by one.
    for (engine::Event<const std::string&>* e : {&plugin.authSucceeded, &plugin.authFailed}) e->removeOwner(this);
    plugin.scoresLoaded.removeOwner(this);
    plugin.scoresFailed.removeOwner(this);
    plugin.playerScoreLoaded.removeOwner(this);
    plugin.playerScoreFailed.removeOwner(this);
}

}  // namespace slopes
