// A rule template ("Rules/<name>"): no crash; a template loaded without a word writes its
// mission's text without a placeholder left unfilled, has a word for every thing the
// generators can ask its kind to count, and sane authoring limits.
#include <string>

#include "fuzz_support.h"
#include "missions/mission.h"
#include "missions/mission_list.h"
#include "missions/rule_templates.h"
#include "platform/engine/world.h"

namespace {

using namespace slopes;

// Loads the input as one rules file and, when loading logged nothing, checks each template's
// limits and words, then has it write its text for a spread of records. filterOf picks the values
// to try, wordFor looks each one up, and recordFor builds the record that carries it to
// getDescription. All three branch on the same four template classes, so a new filtered kind needs
// a branch in each. The log is the shared signal: a message after loading ends the input, and a
// message while writing a text is a finding.
std::unique_ptr<MissionDataContainer> recordFor(TemplateMissionBase& t, int value) {
    std::unique_ptr<MissionDataContainer> r;
    if (dynamic_cast<TemplateObstacle*>(&t)) {
        auto o = std::make_unique<MissionDataContainerObstacle>();
        o->obstacle = static_cast<ObstacleGroup>(value);
        r = std::move(o);
    } else if (dynamic_cast<TemplateUseBoost*>(&t)) {
        auto b = std::make_unique<MissionDataContainerBoost>();
        b->boost = static_cast<BoostId>(value);
        r = std::move(b);
    } else if (dynamic_cast<TemplatePickSpecificPowerup*>(&t)) {
        auto p = std::make_unique<MissionDataContainerPowerup>();
        p->powerup = static_cast<PowerupId>(value);
        r = std::move(p);
    } else if (dynamic_cast<TemplatePickSpecificBuddy*>(&t)) {
        auto a = std::make_unique<MissionDataContainerAbility>();
        a->ability = static_cast<CharacterAbility>(value);
        r = std::move(a);
    } else {
        r = std::make_unique<MissionDataContainer>();
    }
    // Set after the branches, so whichever record class was built carries its template's mission
    // type.
    r->type = t.missionType;
    return r;
}

// A class not listed here gives None, and its words are then not looked up for any filter of its
// own.
PreSetMission::Filter filterOf(const TemplateMissionBase& t) {
    using F = PreSetMission::Filter;
    if (dynamic_cast<const TemplateObstacle*>(&t)) return F::Obstacle;
    if (dynamic_cast<const TemplateUseBoost*>(&t)) return F::Boost;
    if (dynamic_cast<const TemplatePickSpecificPowerup*>(&t)) return F::Powerup;
    if (dynamic_cast<const TemplatePickSpecificBuddy*>(&t)) return F::Ability;
    return F::None;
}

// The word the template has for a filtered thing; "" when none.
std::string wordFor(const TemplateMissionBase& t, int value) {
    if (auto* o = dynamic_cast<const TemplateObstacle*>(&t)) return o->descriptorList.getDescriptor(2, static_cast<ObstacleGroup>(value));
    if (auto* b = dynamic_cast<const TemplateUseBoost*>(&t)) return b->descriptorList.getDescriptor(2, static_cast<BoostId>(value));
    if (auto* p = dynamic_cast<const TemplatePickSpecificPowerup*>(&t))
        return p->descriptorList.getDescriptor(2, static_cast<PowerupId>(value));
    if (auto* a = dynamic_cast<const TemplatePickSpecificBuddy*>(&t))
        return a->descriptorList.getDescriptor(1, static_cast<CharacterAbility>(value));
    // Not empty on purpose: the caller takes an empty word as a finding, and a kind without a
    // filter has no word to lack.
    return "-";
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    fuzz::useScratchResources();
    fuzz::writeResource("Rules/Fuzz", data, size);
    engine::World::reset();
    TemplateMissionBase::resetForTests();
    TemplateMissionBase::InitializeKnownRulesList();
    if (!fuzz::logged().empty()) return 0;  // refused or corrected with a word
    for (const auto& t : TemplateMissionBase::loaded()) {
        for (const TemplateMissionBase::Limits& l : {t->cumulativeLimits, t->perPlayLimits})
            if (l.min < 0 || l.min > l.max) fuzz::finding("limits out of range");
        std::vector<int> values = RandomMission::filterValues(filterOf(*t));
        for (int value : values)
            if (wordFor(*t, value).empty()) fuzz::finding("no word for a thing the generators can ask the kind to count");
        // Without a filter value the loop below would not run and the text would go untried. The
        // single 0 gives one pass, and recordFor ignores it for a plain record.
        if (values.empty()) values.push_back(0);
        for (int value : values) {
            for (auto completion : {MissionCompletionType::Cumulative, MissionCompletionType::InOnePlay}) {
                // Goal and progress pairs: 1 with nothing done, 5 with 2 done, and 5 fully done.
                // With two completion types that makes six texts for each value.
                for (auto [required, count] : {std::pair{1, 0}, std::pair{5, 2}, std::pair{5, 5}}) {
                    auto r = recordFor(*t, value);
                    r->completionType = completion;
                    r->requiredCount = required;
                    r->count = count;
                    // Cleared before each text, so a message found afterwards comes from this
                    // getDescription call.
                    fuzz::clearLogged();
                    const std::string text = t->getDescription(*r);
                    if (!fuzz::logged().empty()) fuzz::finding("a text the load took without a word logs when shown: " + fuzz::logged()[0]);
                }
            }
        }
    }
    return 0;
}
