// Assembles the object it sits on as a named character by loading every piece.
//
// Hooks, filled by the buddy object that carries this loader (it sits in a higher layer):
//   setAbilities  receives the abilities the pieces brought, after a load
//   isCharacter   tells whether this object is the player's own skier, which alone
//                 follows a change of the selected character
// Both empty means the template has no buddy object.
#pragma once

#include <functional>
#include <string>
#include <string_view>
#include <vector>

#include "characters/ability.h"
#include "characters/character_piece.h"
#include "platform/engine/object.h"

namespace slopes {

class CharacterLoader : public engine::Component {
public:
    void awake() override;
    void onDestroy() override;

    void load(std::string_view name);
    // Clears and reloads every piece, then hands over the abilities the new pieces brought.
    void reload(std::string_view name);
    // Collects every piece below the root, inactive ones included (done by the template).
    void gatherPieces();

    std::string debugLoad;
    std::vector<CharacterPiece*> pieces;
    std::function<void(const std::vector<Ability*>&)> setAbilities;
    std::function<bool()> isCharacter;

private:
    void onCharacterSelectionChange();
    void handOverAbilities();
};

}  // namespace slopes
