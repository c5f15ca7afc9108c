// "MusicTriggers": no crash setting the triggers up from it.
#include "audio/music_trigger.h"
#include "fuzz_support.h"
#include "platform/engine/world.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    fuzz::useScratchResources();
    fuzz::writeResource("MusicTriggers", data, size);
    engine::World::reset();
    engine::GameObject* parent = engine::world().createObject("Audio");
    slopes::MusicTrigger::Initialize(parent->transform());
    return 0;
}
