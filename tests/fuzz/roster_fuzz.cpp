// The roster's records ("selectedCharacter" and the owned list "u_c"), well-typed but
// hostile: the input's lines are the saved selection and then the owned names (a line
// "\x01" is a null entry), written by the game's own writer and read back at start. The
// selection is always an owned roster character, and the owned count (what the
// unlock missions and achievements count) is that of distinct roster characters.
#include <set>
#include <string>
#include <string_view>

#include "characters/character_managment.h"
#include "characters/unlocked_characters.h"
#include "fuzz_support.h"
#include "persistence/value_containers.h"
#include "platform/engine/world.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    using namespace slopes;
    fuzz::useScratchResources();
    fuzz::clearSaves();
    fuzz::clearLogged();
    std::vector<Text> lines;
    std::string_view rest(reinterpret_cast<const char*>(data), size);
    while (!rest.empty() && lines.size() < 200) {
        const size_t end = rest.find('\n');
        const std::string_view line = rest.substr(0, end);
        lines.push_back(line == "\x01" ? Text() : Text(std::string(line)));
        rest = end == std::string_view::npos ? std::string_view() : rest.substr(end + 1);
    }
    if (!lines.empty()) {
        StringContainer selection;
        selection.path = CharacterManagment::SELECTED_CHARACTER_DATA_PATH;
        selection.data = lines.front();
        selection.save();
        ListContainer owned;
        owned.path = UnlockedCharacters::SAVE_KEY;
        owned.data.emplace(lines.begin() + 1, lines.end());
        owned.save();
    }
    engine::World::reset();
    CharacterManagment::reset();
    const auto names = CharacterManagment::allNames();
    for (std::string_view n : names)
        engine::world().registerTemplate(CharacterManagment::headPath(n), [](engine::World& w) { return w.createObject("head"); });
    engine::world().registerTemplate("Follower", [](engine::World& w) { return w.createObject("Follower"); });
    CharacterManagment::Initialize();

    const std::set<std::string_view> roster(names.begin(), names.end());
    const std::string& selected = CharacterManagment::selectedCharacter();
    if (!roster.count(selected)) fuzz::finding("a selection outside the roster: " + selected);
    if (!UnlockedCharacters::isUnlocked(selected)) fuzz::finding("a selection the player does not own");
    std::set<std::string> distinct;
    for (const Text& t : *UnlockedCharacters::container()->data)
        if (t && roster.count(*t)) distinct.insert(*t);
    if (UnlockedCharacters::unlockedCount() != static_cast<int>(distinct.size()))
        fuzz::finding("an owned count of " + std::to_string(UnlockedCharacters::unlockedCount()) + " for " +
                      std::to_string(distinct.size()) + " roster characters");
    return 0;
}
