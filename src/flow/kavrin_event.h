// The flow events carried by the event bus. Authored buttons store these numbers, so the
// values are fixed.
#pragma once

#include <cstdint>
#include <optional>
#include <string_view>

namespace slopes {

enum class KavrinEvent : int32_t {
    Default = 0,
    Back = 10,
    Forward = 20,
    InitiateStateChange = 30,
    StateChangeComplete = 40,
    Foo = 50,
    Bar = 60,
    DebugCoins = 70,
    PreGame = 101,
    Options = 102,
    Play = 103,
    Pause = 104,
    PostGame = 105,
    Tutorial = 106,
    Keybinding = 107,
    DailyChallenge = 108,
    CharacterSelect = 109,
    Missions = 110,
    Shop = 111,
    InputSelect = 112,
    PlayerDeath = 201,
};

// The member's name ("Play"), or "" for a value that is no member.
std::string_view toString(KavrinEvent event);
// The member of that name, exactly as spelled.
std::optional<KavrinEvent> kavrinEventFromName(std::string_view name);

}  // namespace slopes
