// The daily word list ("DailyChallenges/DailyChallengeStringData"): no crash; every word
// taken is 3 to 8 capitals A to Z (the letters the slope can lay), and a list the game
// takes nothing from says so.
#include "daily/daily_challenge_module.h"
#include "fuzz_support.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    using namespace slopes;
    fuzz::useScratchResources();
    fuzz::writeResource("DailyChallenges/DailyChallengeStringData", data, size);
    const std::vector<std::string> words = DailyChallengeModule::loadWords();
    for (const std::string& w : words) {
        if (w.size() < 3 || w.size() > 8) fuzz::finding("a word of " + std::to_string(w.size()) + " letters");
        for (char c : w)
            if (c < 'A' || c > 'Z') fuzz::finding("a word with a letter outside A to Z");
    }
    if (words.empty() && fuzz::logged().empty()) fuzz::finding("no word taken, without a word");
    return 0;
}
