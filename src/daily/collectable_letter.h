// The letter pickup on the slope and its look: a framed tile showing the next letter of
// the day's word, each of the 26 letters in its own glyph and colour.
#pragma once

#include <array>
#include <string_view>

#include "pickups/collectable_object.h"
#include "platform/engine/event.h"
#include "platform/engine/math.h"
#include "platform/engine/mesh.h"

namespace engine {
class MeshRenderer;
class World;
}

namespace slopes {

class CollectableLetter : public CollectableObject {
public:
    static inline engine::Event<> letterCollectedEvent;
    CollectablType getCollectableType() const override { return CollectablType::letter; }
    void resetItem() override {}
    // Announces the letter, plays its sound, then the base's burst and return to the pool.
    void collect() override;
};

// "A" -> 0 ... "Z" -> 25; anything else 0.
struct LetterDictionary {
    static int indexOf(std::string_view letter);
};

class Letter : public engine::Component {
public:
    static constexpr engine::Vec2 higlightOffset{0, 0};
    static constexpr engine::Vec2 defaultOffset{0.5f, 0};

    int MyLetter = 0;
    bool higlightAtLoad = true;  // spelled so
    std::array<engine::MeshId, 26> int_mesh{};
    engine::MeshRenderer* m_Renderer = nullptr;

    void awake() override;
    void onEnable() override;
    void onDestroy() override;
    void UpdateMyMesh(int index, bool highlighted);
    void setHighlight(bool highlighted);

private:
    void onNewWord(const std::string&);
};

// Registers the 26 letter meshes and the "LetterObject" template.
void registerLetterTemplate(engine::World& world);

}  // namespace slopes
