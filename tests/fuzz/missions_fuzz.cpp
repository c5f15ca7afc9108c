// "MissionList": no crash; every preset the player can be handed has a goal in range and,
// for the kinds that count one thing, names a thing its text has a word for; every
// generator draws goals from a range it really has.
#include "fuzz_support.h"
#include "missions/mission_list.h"
#include "missions/rule_templates.h"
#include "platform/engine/world.h"
#include "scoring/reward_multiplier.h"

namespace {

using namespace slopes;

// The word the template's text uses for the filtered thing; "" when it has none (or the
// kind counts no one thing).
std::string wordFor(TemplateMissionBase* rules, PreSetMission::Filter filter, int value) {
    using F = PreSetMission::Filter;
    if (filter == F::Obstacle)
        if (auto* t = dynamic_cast<TemplateObstacle*>(rules)) return t->descriptorList.getDescriptor(2, static_cast<ObstacleGroup>(value));
    if (filter == F::Boost)
        if (auto* t = dynamic_cast<TemplateUseBoost*>(rules)) return t->descriptorList.getDescriptor(2, static_cast<BoostId>(value));
    if (filter == F::Powerup)
        if (auto* t = dynamic_cast<TemplatePickSpecificPowerup*>(rules))
            return t->descriptorList.getDescriptor(2, static_cast<PowerupId>(value));
    if (filter == F::Ability)
        if (auto* t = dynamic_cast<TemplatePickSpecificBuddy*>(rules))
            return t->descriptorList.getDescriptor(1, static_cast<CharacterAbility>(value));
    return {};
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    fuzz::useScratchResources();
    fuzz::writeResource("MissionList", data, size);
    fuzz::clearSaves();
    engine::World::reset();
    MissionList::resetForTests();
    TemplateMissionBase::resetForTests();
    RewardMultiplier::resetForTests();
    MissionList::Initialize();
    for (const PreSetMission& p : MissionList::missions) {
        if (!p.templateForRules) fuzz::finding("a preset without rules");
        if (p.requiredCount < 1 || p.requiredCount > 1'000'000) fuzz::finding("a preset goal out of range");
        if (p.filter != PreSetMission::Filter::None && wordFor(p.templateForRules, p.filter, p.filterValue).empty())
            fuzz::finding("a preset counting a thing its text has no word for");
    }
    for (const RandomMission& r : MissionList::randomMissions) {
        if (!r.templateForRules) fuzz::finding("a generator without rules");
        if (r.requiredCountMin > r.requiredCountMax) fuzz::finding("a generator whose min is above its max");
        if (r.variationStep < 1) fuzz::finding("a generator without a step");
        for (int i = 0; i < 4; ++i) {
            const int n = r.getRandomRequiredCount();
            if (n < r.requiredCountMin || n > r.requiredCountMax) fuzz::finding("a drawn goal outside the generator's range");
        }
    }
    // A list the game could not use is said; its slots then stay empty.
    for (int i = 0; fuzz::logged().empty() && i < MissionList::MISSION_SET_SIZE; ++i) {
        Mission* m = MissionList::slot(i);
        if (!m || !m->data) continue;
        if (m->data->requiredCount < 1) fuzz::finding("a slot with a goal below 1");
    }
    return 0;
}
