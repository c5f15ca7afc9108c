/*
 * Maps flow events to their names and back through a single table, so that both directions agree.
 */
#include "flow/kavrin_event.h"

#include <array>
#include <utility>

namespace slopes {

namespace {
// The size must match the list: a spare entry would pair Default with an empty name, and looking
// up an empty name would then return Default instead of nothing. A new member needs a row here, or
// toString gives an empty name and scripts cannot raise it.
constexpr std::array<std::pair<KavrinEvent, std::string_view>, 21> kNames{{
    {KavrinEvent::Default, "Default"},
    {KavrinEvent::Back, "Back"},
    {KavrinEvent::Forward, "Forward"},
    {KavrinEvent::InitiateStateChange, "InitiateStateChange"},
    {KavrinEvent::StateChangeComplete, "StateChangeComplete"},
    {KavrinEvent::Foo, "Foo"},
    {KavrinEvent::Bar, "Bar"},
    {KavrinEvent::DebugCoins, "DebugCoins"},
    {KavrinEvent::PreGame, "PreGame"},
    {KavrinEvent::Options, "Options"},
    {KavrinEvent::Play, "Play"},
    {KavrinEvent::Pause, "Pause"},
    {KavrinEvent::PostGame, "PostGame"},
    {KavrinEvent::Tutorial, "Tutorial"},
    {KavrinEvent::Keybinding, "Keybinding"},
    {KavrinEvent::DailyChallenge, "DailyChallenge"},
    {KavrinEvent::CharacterSelect, "CharacterSelect"},
    {KavrinEvent::Missions, "Missions"},
    {KavrinEvent::Shop, "Shop"},
    {KavrinEvent::InputSelect, "InputSelect"},
    {KavrinEvent::PlayerDeath, "PlayerDeath"},
}};
}  // namespace

std::string_view toString(KavrinEvent event) {
    for (auto& [e, name] : kNames)
        if (e == event) return name;
    return {};
}

std::optional<KavrinEvent> kavrinEventFromName(std::string_view name) {
    // Case counts: "Play" is found, "play" gives nullopt.
    for (auto& [e, n] : kNames)
        if (n == name) return e;
    return std::nullopt;
}

}  // namespace slopes
