// The daily word's saved record ("dailyc"), well-typed but hostile: its fields come from
// the input, are written by the game's own writer and read back at start, then letters
// are collected. No crash and no undefined behaviour; the word in play is one the list
// could give (3 to 8 capitals) or none, the letters collected stay within it and the
// reward is one of the day's prices.
#include <fuzzer/FuzzedDataProvider.h>

#include <algorithm>

#include "daily/collectable_letter.h"
#include "daily/daily_challenge_module.h"
#include "daily/local_calendar.h"
#include "fuzz_support.h"
#include "persistence/named_containers.h"
#include "platform/engine/world.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    using namespace slopes;
    fuzz::useScratchResources();
    fuzz::clearSaves();
    FuzzedDataProvider in(data, size);
    DailyChallengeContainer record;
    record.path = DailyChallengeModule::SAVE_KEY;
    // Half the time a day near now (today's word may still be running), else anything.
    const int64_t today = LocalCalendar::ticksOf(LocalCalendar::startOfDay(LocalCalendar::now()));
    record.lastSaved = in.ConsumeBool() ? today - in.ConsumeIntegralInRange<int64_t>(-2, 2) * 864'000'000'000LL
                                        : in.ConsumeIntegral<int64_t>();
    record.randomRoot = in.ConsumeIntegral<int32_t>();
    record.cumulativeCount = in.ConsumeIntegral<int32_t>();
    record.currentLetterCount = in.ConsumeIntegral<int32_t>();
    const int letters = in.ConsumeIntegralInRange<int>(0, 12);
    if (in.ConsumeBool()) record.lastWord = in.ConsumeRandomLengthString(64);
    record.save();

    engine::World::reset();
    DailyChallengeModule::destroyForTests();
    int rewards = 0;
    DailyChallengeModule::wordCompletedEvent.add(&rewards, [&rewards](const std::string&, int reward) {
        if (std::find(DailyChallengeModule::prices.begin(), DailyChallengeModule::prices.end(), reward) ==
            DailyChallengeModule::prices.end())
            fuzz::finding("a reward that is no price of the day: " + std::to_string(reward));
        ++rewards;
    });
    DailyChallengeModule& daily = DailyChallengeModule::create();
    for (int i = 0; i <= letters; ++i) {
        const std::string word = daily.getCompletedLetters() + daily.getUnCompletedLetters();
        if (!word.empty() && (word.size() < 3 || word.size() > 8 ||
                              !std::all_of(word.begin(), word.end(), [](char c) { return c >= 'A' && c <= 'Z'; })))
            fuzz::finding("a word in play the list could never give: " + word.substr(0, 40));
        if (daily.getCompletedLetters().size() > word.size()) fuzz::finding("more letters collected than the word has");
        if (i < letters) CollectableLetter::letterCollectedEvent.invoke();
    }
    if (rewards > 1) fuzz::finding("one word paid twice");
    DailyChallengeModule::destroyForTests();
    return 0;
}
