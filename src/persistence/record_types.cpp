// Every record type a save file may name, by its stored name.
#include "persistence/mission_containers.h"
#include "persistence/named_containers.h"
#include "persistence/record_codec.h"
#include "persistence/value_containers.h"

namespace slopes {

// The name comes from the file and is compared exactly, including case, so a file can only bring
// about the types listed here. The encoder writes storedTypeName() as the root's class name; a
// record type whose stored name has no line here can be written but not read back. The new record
// holds its defaults, which remain for members the file lacks.
std::unique_ptr<DataContainer> makeRecord(std::string_view name) {
    if (name == "BoolContainer") return std::make_unique<BoolContainer>();
    if (name == "IntContainer") return std::make_unique<IntContainer>();
    if (name == "LongContainer") return std::make_unique<LongContainer>();
    if (name == "StringContainer") return std::make_unique<StringContainer>();
    if (name == "ListContainer") return std::make_unique<ListContainer>();
    if (name == "DictionaryContainer") return std::make_unique<DictionaryContainer>();
    if (name == "LocalHighScoreContainer") return std::make_unique<LocalHighScoreContainer>();
    if (name == "AudioSettingsContainer") return std::make_unique<AudioSettingsContainer>();
    if (name == "InputSelectionContainer") return std::make_unique<InputSelectionContainer>();
    if (name == "DailyChallengeContainer") return std::make_unique<DailyChallengeContainer>();
    if (name == "MissionShellDataContainer") return std::make_unique<MissionShellDataContainer>();
    if (name == "MissionDataContainer") return std::make_unique<MissionDataContainer>();
    if (name == "MissionDataContainerAbility") return std::make_unique<MissionDataContainerAbility>();
    if (name == "MissionDataContainerBoost") return std::make_unique<MissionDataContainerBoost>();
    if (name == "MissionDataContainerObstacle") return std::make_unique<MissionDataContainerObstacle>();
    if (name == "MissionDataContainerPowerup") return std::make_unique<MissionDataContainerPowerup>();
    // Not an error at this point: the decoder turns the null into a message that names the unknown
    // type.
    return nullptr;
}

}  // namespace slopes
