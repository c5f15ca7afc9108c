// Records with several members, each kept by one owner under one key.
#pragma once

#include <cstdint>
#include <vector>

#include "persistence/data_container.h"

namespace slopes {

// "localhi": the top local scores, best first.
class LocalHighScoreContainer : public DataContainer {
public:
    LocalHighScoreContainer() { scores.reserve(5); }
    std::vector<std::int64_t> scores;
    const char* storedTypeName() const override { return "LocalHighScoreContainer"; }
    void visitFields(FieldVisitor& v) override;
};

// "sndsetup": the mute switches.
class AudioSettingsContainer : public DataContainer {
public:
    bool isMutedSFX = false;
    bool isMutedMusic = false;
    const char* storedTypeName() const override { return "AudioSettingsContainer"; }
    void visitFields(FieldVisitor& v) override;
};

// "fv_input": the steering input choice.
class InputSelectionContainer : public DataContainer {
public:
    bool inputSelectionIntorduced = false;  // spelled as stored
    bool useSlider = false;
    const char* storedTypeName() const override { return "InputSelectionContainer"; }
    void visitFields(FieldVisitor& v) override;
};

// "dailyc": the daily letter challenge.
class DailyChallengeContainer : public DataContainer {
public:
    std::int64_t lastSaved = 0;
    std::int32_t randomRoot = -1;
    Text lastWord;
    std::int32_t cumulativeCount = 0;
    std::int32_t currentLetterCount = 0;
    const char* storedTypeName() const override { return "DailyChallengeContainer"; }
    void visitFields(FieldVisitor& v) override;
};

}  // namespace slopes
