/*
 * Keeps the daily word: picks it from the list, counts its letters, pays the reward and saves the
 * progress. The constructor restores the saved record, and checkForNewDay replaces the word once
 * its calendar day is over. Collected letters and level resets arrive through static events whose
 * handlers go through Instance. Progress lives both in the members and in the saved container, so
 * a change to one has to reach the other. The static nextLetter is derived from that state and
 * must be refreshed by updateNextLetter whenever the word, the count or the day changes. Without a
 * word list the module exists but stays disabled.
 */
#include "daily/daily_challenge_module.h"

#include <cstdio>
#include <limits>

#include "course/level.h"
#include "daily/collectable_letter.h"
#include "daily/local_calendar.h"
#include "daily/notification_text_parser.h"
#include "platform/engine/log.h"
#include "platform/engine/resources.h"
#include "platform/engine/trace.h"
#include "scoring/player_save.h"
#include "ui/toast_ui.h"
#include "platform/engine/automation.h"

namespace slopes {

namespace {

// Every toast the player is shown also goes into the trace, for the whole-game tests.
void toast(std::string_view title, std::string_view subtitle, std::string_view multiplier = {}, bool daily = false) {
    engine::trace::event("toast", {{"title", title}, {"subtitle", subtitle}, {"multiplier", multiplier}});
    ToastUI::requestToast(title, subtitle, multiplier, daily);
}
// Only its address matters: it is the owner under which the lambdas below are subscribed and later
// removed.
const char kToken = 0;

// Lower case passes here because loadWords raises it afterwards; the check of the saved word asks
// for capitals separately.
bool isWord(const std::string& w) {
    if (w.size() < 3 || w.size() > 8) return false;
    for (char c : w)
        if (!((c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z'))) return false;
    return true;
}

std::string upper(std::string w) {
    for (char& c : w)
        if (c >= 'a' && c <= 'z') c = static_cast<char>(c - 'a' + 'A');
    return w;
}
// The word list's random starting point at the first start. Drawn apart from the shared
// source, so that having a daily word does not shift the course every seeded run lays.
int firstStartIndex() {
    // The same seed gives the same start. Unsigned arithmetic wraps on overflow by definition, and
    // the last step leaves 0 to 99. createChallenge adds one before it picks, so the first word is
    // the one after this index.
    uint64_t z = static_cast<uint64_t>(engine::automation::launchSettings().seed);
    z += 0x9e3779b97f4a7c15ull;
    z = (z ^ (z >> 30)) * 0xbf58476d1ce4e5b9ull;
    z = (z ^ (z >> 27)) * 0x94d049bb133111ebull;
    return static_cast<int>((z ^ (z >> 31)) % 100);
}
}  // namespace

// A missing resource or list gives an empty vector, which turns the module off through enabled().
// Rejected entries are skipped and the rest close up, so an index into the result can differ from
// the position in the resource.
std::vector<std::string> DailyChallengeModule::loadWords() {
    std::vector<std::string> out;
    const std::string resource = std::string(path) + containerName;
    const nlohmann::json* doc = engine::Resources::json(resource);
    if (!doc) return out;
    engine::SchemaCheck check(resource);
    const nlohmann::json* list = check.array(*doc, "challenges");
    for (size_t i = 0; list && i < list->size(); ++i) {
        const std::string at = engine::SchemaCheck::item("challenges", i);
        if (!(*list)[i].is_string()) {
            check.fail(at, "is not a word");
            continue;
        }
        const std::string w = (*list)[i].get<std::string>();
        if (!isWord(w)) {
            check.fail(at, "is not a word of 3 to 8 letters A to Z");
            continue;
        }
        out.push_back(upper(w));
    }
    return out;
}

DailyChallengeModule& DailyChallengeModule::create() {
    // The constructor is private, so std::make_unique could not call it.
    if (!owned_) owned_.reset(new DailyChallengeModule());
    return *owned_;
}

void DailyChallengeModule::destroyForTests() {
    // The events are static and outlive the module, so its handlers are taken off before the
    // object goes.
    CollectableLetter::letterCollectedEvent.removeOwner(&kToken);
    Level::levelReset.removeOwner(&kToken);
    owned_.reset();
    Instance = nullptr;
    nextLetter.clear();
    wordCompletedEvent.clear();
    letterCollectedEvent.clear();
    newWordAvailableEvent.clear();
}

DailyChallengeModule::DailyChallengeModule() {
    // Set first because checkForNewDay below can announce a new word, and the screen's handler
    // reads Instance.
    Instance = this;
    data_ = DataContainer::create<DailyChallengeContainer>(SAVE_KEY);
    words_ = loadWords();
    if (words_.empty()) engine::log::warning("daily word: the word list is empty or unreadable; no daily word today");
    indexValue_ = data_->randomRoot;
    // A negative value means no starting point has been drawn yet. Once drawn it goes into the
    // record, so later starts carry on through the list from there.
    if (indexValue_ < 0) {
        indexValue_ = firstStartIndex();
        data_->randomRoot = indexValue_;
    }
    // Removing by owner first leaves one handler however often a module is built.
    CollectableLetter::letterCollectedEvent.removeOwner(&kToken);
    CollectableLetter::letterCollectedEvent.add(&kToken, [] {
        if (Instance) Instance->onLetterCollected();
    });
    Level::levelReset.removeOwner(&kToken);
    Level::levelReset.add(&kToken, [] {
        if (Instance) Instance->onLevelReset();
    });
    // A date outside the calendar (a damaged record) is a record never set up.
    if (data_->lastSaved < 0 || data_->lastSaved > LocalCalendar::kMaxTicks) data_->lastSaved = 0;
    currentChallenge_ = LocalCalendar::fromTicks(data_->lastSaved);
    collectedLetterCount_ = std::max(0, data_->currentLetterCount);
    currentWord_.clear();
    for (char c : data_->lastWord.value_or(std::string()))
        if (c != '!') currentWord_ += c;
    // A saved word the list could never give (a damaged record) would be laid on the slope
    // letter by letter: the day starts again with a word from the list.
    if (!currentWord_.empty() && !(isWord(currentWord_) && upper(currentWord_) == currentWord_)) {
        engine::log::warning("daily word: the saved word is no word of 3 to 8 capitals; a new word starts");
        currentWord_.clear();
        // Day zero is long over, so checkForNewDay below starts a new word and also resets the
        // streak.
        currentChallenge_ = LocalCalendar::fromTicks(0);
    }
    if (data_->cumulativeCount < 0) data_->cumulativeCount = 0;
    checkForNewDay();
    // Needed even after checkForNewDay: while the saved word is still open, that call returns
    // early and leaves nextLetter unset.
    updateNextLetter();
}

bool DailyChallengeModule::isValid() const {
    return LocalCalendar::now() < LocalCalendar::addDays(currentChallenge_, 1);
}

bool DailyChallengeModule::isCompleted() const {
    // Having no word counts as completed, so hasActive puts no letters on the slope.
    return currentWord_.empty() || collectedLetterCount_ >= static_cast<int>(currentWord_.size());
}

bool DailyChallengeModule::hasActive() {
    return Instance && Instance->enabled() && Instance->isValid() && !Instance->isCompleted();
}

int DailyChallengeModule::getRewardToday() const {
    // A streak of 0 pays 200 and 2 pays 600; 4 and above stay at 1000.
    return prices[static_cast<size_t>(std::clamp(data_->cumulativeCount, 0, 4))];
}

std::string DailyChallengeModule::getCompletedLetters() const {
    // A saved count beyond the word's length gives no letters here, though isCompleted treats it
    // as finished.
    if (currentWord_.empty() || collectedLetterCount_ > static_cast<int>(currentWord_.size())) return {};
    return currentWord_.substr(0, static_cast<size_t>(collectedLetterCount_));
}

std::string DailyChallengeModule::getUnCompletedLetters() const {
    if (collectedLetterCount_ >= static_cast<int>(currentWord_.size())) return {};
    return currentWord_.substr(static_cast<size_t>(collectedLetterCount_));
}

void DailyChallengeModule::checkForNewDay() {
    if (!enabled() || isValid()) return;
    const engine::LocalDateTime end = LocalCalendar::addDays(currentChallenge_, 1);
    // The streak survives only a finished word whose day ended less than a day ago, in
    // calendar days: a 25-hour autumn day is still one day.
    const bool finished = isCompleted();
    // A word of Monday ends at Tuesday 00:00. If it was finished, a check during Tuesday keeps the
    // streak, and one from Wednesday 00:00 on clears it. The date test also covers a fresh record,
    // whose empty word counts as finished.
    if (!finished || LocalCalendar::now() >= LocalCalendar::addDays(end, 1)) data_->cumulativeCount = 0;
    createChallenge();
}

// Needs a non-empty list, since the index is taken modulo its size; checkForNewDay makes sure
// through enabled().
void DailyChallengeModule::createChallenge() {
    const engine::LocalDateTime start = LocalCalendar::startOfDay(LocalCalendar::now());
    // The saved starting point may be anything: past the top it goes round to 0.
    indexValue_ = indexValue_ < std::numeric_limits<int>::max() ? indexValue_ + 1 : 0;
    data_->randomRoot = indexValue_;
    const size_t n = words_.size();
    // The double remainder gives a valid index for either sign: with 10 words, 12 gives 2 and -3
    // gives 7.
    const std::string word = words_[static_cast<size_t>(((indexValue_ % static_cast<int>(n)) + static_cast<int>(n)) %
                                                        static_cast<int>(n))];
    // Word, day and count are all replaced before the event below, because the screen's handler
    // asks for the completed letters and must find none.
    currentWord_ = word;
    data_->lastWord = word;
    currentChallenge_ = start;
    collectedLetterCount_ = 0;
    data_->lastSaved = LocalCalendar::ticksOf(start);
    data_->currentLetterCount = 0;
    data_->save();
    engine::trace::event("dailyWord", {{"word", word}, {"streak", data_->cumulativeCount},
                                       {"day", engine::WallClock::format(start)}});
    newWordAvailableEvent.invoke(word);
    updateNextLetter();
}

// With SNOW and one letter collected this gives "N"; a finished, expired or absent word gives "".
void DailyChallengeModule::updateNextLetter() {
    if (enabled() && isValid() && !isCompleted())
        nextLetter = currentWord_.substr(static_cast<size_t>(collectedLetterCount_), 1);
    else
        nextLetter.clear();
}

void DailyChallengeModule::onLetterCollected() {
    // A stray letter after the word is done (or before any word) counts for nothing.
    if (currentWord_.empty() || collectedLetterCount_ >= static_cast<int>(currentWord_.size())) return;
    // Raised before anything is announced, so that listeners, toast and trace all include the new
    // letter.
    collectedLetterCount_ += 1;
    const std::string collected = getCompletedLetters();
    letterCollectedEvent.invoke(collected);
    data_->currentLetterCount = collectedLetterCount_;
    engine::trace::event("letterCollected", {{"word", currentWord_}, {"collected", collected}});
    toast("Letter collected", currentWord_, collected, true);
    if (isCompleted()) {
        // Read before the streak grows: the first finished day still has a streak of 0 and pays
        // 200.
        const int reward = getRewardToday();
        char rewardText[48];
        std::snprintf(rewardText, sizeof rewardText, "COIN REWARD: %d", reward);
        toast("Word complete", rewardText);
        PlayerSave::changeCoinAmount(reward);
        const int streak = data_->cumulativeCount < std::numeric_limits<int>::max() ? data_->cumulativeCount + 1
                                                                                    : data_->cumulativeCount;
        engine::trace::event("wordComplete", {{"word", currentWord_}, {"reward", reward}, {"streak", streak}});
        // During this call getDaysInRow still returns the old streak; the raised one is stored
        // afterwards.
        wordCompletedEvent.invoke(currentWord_, reward);
        data_->cumulativeCount = streak;
    }
    // One save covers both the letter count and, on the last letter, the streak.
    data_->save();
    updateNextLetter();
}

int64_t DailyChallengeModule::timeLeftSeconds() {
    // A mere time query can therefore start a new word, reset the streak and fire
    // newWordAvailableEvent.
    checkForNewDay();
    return LocalCalendar::secondsBetween(LocalCalendar::now(), LocalCalendar::addDays(currentChallenge_, 1));
}

std::string DailyChallengeModule::timeLeft() { return NotificationTextParser::parseTimeLeftFull(timeLeftSeconds()); }

std::string DailyChallengeModule::getTimeLeftString() { return Instance ? Instance->timeLeft() : std::string(); }

}  // namespace slopes
