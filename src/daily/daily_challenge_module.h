// The daily word: each calendar day one word from the authored list; while it is open the
// slope carries letters, each showing the next letter to collect. Finishing the word pays
// coins that grow with the days in a row: 200, 400, 600, 800, then 1000.
#pragma once

#include <array>
#include <memory>
#include <string>
#include <vector>

#include "persistence/named_containers.h"
#include "platform/engine/clock.h"
#include "platform/engine/event.h"

namespace slopes {

class DailyChallengeModule {
public:
    static inline DailyChallengeModule* Instance = nullptr;
    static constexpr std::array<int, 5> prices{200, 400, 600, 800, 1000};
    static constexpr const char* path = "DailyChallenges/";
    static constexpr const char* containerName = "DailyChallengeStringData";
    static constexpr const char* SAVE_KEY = "dailyc";

    static inline engine::Event<const std::string&, int> wordCompletedEvent;
    static inline engine::Event<const std::string&> letterCollectedEvent;
    static inline engine::Event<const std::string&> newWordAvailableEvent;
    // The next letter to collect, or "" when none.
    static inline std::string nextLetter;

    // Creates the process-wide module (once); later calls return it.
    static DailyChallengeModule& create();
    static void destroyForTests();

    // A challenge is valid and its word unfinished (letters go on the slope).
    static bool hasActive();
    static std::string getTimeLeftString();

    const std::string& currentWord() const { return currentWord_; }
    engine::LocalDateTime currentChallenge() const { return currentChallenge_; }
    int collectedLetterCount() const { return collectedLetterCount_; }
    int indexValue() const { return indexValue_; }
    DailyChallengeContainer& data() { return *data_; }
    bool enabled() const { return !words_.empty(); }

    bool isValid() const;
    bool isCompleted() const;
    int getRewardToday() const;
    int getDaysInRow() const { return data_->cumulativeCount; }
    std::string getCompletedLetters() const;
    std::string getUnCompletedLetters() const;
    // Seconds until the challenge ends (after the new-day check).
    int64_t timeLeftSeconds();
    std::string timeLeft();

    // At creation, every level start and before every time query.
    void checkForNewDay();
    void onLetterCollected();

    // Words of the list as the game uses them; bad entries are left out (and logged).
    static std::vector<std::string> loadWords();

private:
    DailyChallengeModule();
    void createChallenge();
    void updateNextLetter();
    void onLevelReset() { checkForNewDay(); updateNextLetter(); }

    std::string currentWord_;
    engine::LocalDateTime currentChallenge_;
    int collectedLetterCount_ = 0;
    int indexValue_ = 0;
    std::unique_ptr<DailyChallengeContainer> data_;
    std::vector<std::string> words_;
    static inline std::unique_ptr<DailyChallengeModule> owned_;
};

}  // namespace slopes
