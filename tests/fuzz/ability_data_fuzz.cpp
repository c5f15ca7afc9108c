// An ability's card ("AbilityData/<kind>"): no crash; a file naming no kind is reported.
#include "characters/abilities.h"
#include "fuzz_support.h"
#include "platform/engine/world.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    using namespace slopes;
    fuzz::useScratchResources();
    fuzz::writeResource("AbilityData/Freeze", data, size);
    engine::World::reset();
    Abilities::resetForTests();
    Abilities::loadAbilityData();
    if (!Abilities::getAbilityData(CharacterAbility::Freeze) && fuzz::logged().empty())
        fuzz::finding("the freeze data went without a word");
    return 0;
}
