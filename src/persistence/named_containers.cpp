/*
 * Lists, for four saved records, which members are stored and under which names. Each visitFields
 * hands its own members to the visitor first and then calls the base class, so the visiting order
 * is fixed, and the quoted names are the stored ones.
 */
#include "persistence/named_containers.h"

namespace slopes {

void LocalHighScoreContainer::visitFields(FieldVisitor& v) {
    v.field("scores", scores);
    DataContainer::visitFields(v);
}

void AudioSettingsContainer::visitFields(FieldVisitor& v) {
    v.field("isMutedSFX", isMutedSFX);
    v.field("isMutedMusic", isMutedMusic);
    DataContainer::visitFields(v);
}

void InputSelectionContainer::visitFields(FieldVisitor& v) {
    v.field("inputSelectionIntorduced", inputSelectionIntorduced);
    v.field("useSlider", useSlider);
    DataContainer::visitFields(v);
}

void DailyChallengeContainer::visitFields(FieldVisitor& v) {
    v.field("lastSaved", lastSaved);
    v.field("randomRoot", randomRoot);
    v.field("lastWord", lastWord);
    v.field("cumulativeCount", cumulativeCount);
    v.field("currentLetterCount", currentLetterCount);
    DataContainer::visitFields(v);
}

}  // namespace slopes
