/*
 * Builds the letter tiles found on the slope and handles what happens when one is picked up.
 * buildLetter makes a root object with the pickup and its collider, plus a scaled child whose
 * Letter component swaps the renderer's mesh. When enabled, that component reads
 * DailyChallengeModule::nextLetter and picks one of the 26 meshes that letterMesh has put in the
 * mesh library. Collecting a tile fires letterCollectedEvent, through which the daily module
 * counts the letter and moves nextLetter on. The two sides share only that static string and the
 * static events, so neither holds a pointer to the other.
 */
#include "daily/collectable_letter.h"

#include <cmath>
#include <string>

#include "audio/audio_manager.h"
#include "course/course_physics.h"
#include "course/mesh_group.h"
#include "course/pooled_item.h"
#include "daily/daily_challenge_module.h"
#include "platform/engine/mesh.h"
#include "platform/engine/trace.h"
#include "platform/engine/world.h"
#include "platform/render/procedural.h"

namespace slopes {

void CollectableLetter::collect() {
    if (!collectable()) return;
    // Traced before the event: the daily module's handler advances nextLetter, so afterwards this
    // would log the following letter, or an empty one at the end of the word.
    engine::trace::event("pickup", {{"kind", "letter"}, {"letter", DailyChallengeModule::nextLetter}});
    if (!letterCollectedEvent.empty()) letterCollectedEvent.invoke();
    AudioManager::playEffect(AudioID::letterPickup);
    CollectableObject::collect();
}

// An empty nextLetter, as when no word is open, also gives 0, so such a tile shows the A.
int LetterDictionary::indexOf(std::string_view letter) {
    if (letter.size() != 1 || letter[0] < 'A' || letter[0] > 'Z') return 0;
    return letter[0] - 'A';
}

// Reapplies the index and highlight already stored in the fields, so a look chosen before awake is
// kept. Removing the handler before adding it keeps a repeated awake from subscribing twice.
void Letter::awake() {
    UpdateMyMesh(MyLetter, higlightAtLoad);
    DailyChallengeModule::newWordAvailableEvent.remove(this, &Letter::onNewWord);
    DailyChallengeModule::newWordAvailableEvent.add(this, &Letter::onNewWord);
}

void Letter::onDestroy() { DailyChallengeModule::newWordAvailableEvent.remove(this, &Letter::onNewWord); }

void Letter::onEnable() { UpdateMyMesh(LetterDictionary::indexOf(DailyChallengeModule::nextLetter), true); }

void Letter::onNewWord(const std::string&) { onEnable(); }

void Letter::UpdateMyMesh(int index, bool highlighted) {
    // Keeps MyLetter within 0 to 25, the valid range of int_mesh; 26 or -1 becomes 0.
    MyLetter = index < 0 || index > 25 ? 0 : index;
    if (m_Renderer) m_Renderer->mesh = int_mesh[static_cast<size_t>(MyLetter)];
    setHighlight(highlighted);
}

// The flat-shaded look has no texture to shift: the plain look is the tile dimmed.
void Letter::setHighlight(bool highlighted) {
    // Stored even without a renderer, so that awake can apply it later.
    higlightAtLoad = highlighted;
    if (m_Renderer) m_Renderer->material.tint = highlighted ? engine::Color(1, 1, 1, 1) : engine::Color(0.6f, 0.6f, 0.6f, 1);
}

namespace {

// 5 x 7 glyphs, top row first.
const char* const kGlyphs[26][7] = {
    {" ### ", "#   #", "#   #", "#####", "#   #", "#   #", "#   #"},
    {"#### ", "#   #", "#   #", "#### ", "#   #", "#   #", "#### "},
    {" ####", "#    ", "#    ", "#    ", "#    ", "#    ", " ####"},
    {"#### ", "#   #", "#   #", "#   #", "#   #", "#   #", "#### "},
    {"#####", "#    ", "#    ", "#### ", "#    ", "#    ", "#####"},
    {"#####", "#    ", "#    ", "#### ", "#    ", "#    ", "#    "},
    {" ####", "#    ", "#    ", "#  ##", "#   #", "#   #", " ####"},
    {"#   #", "#   #", "#   #", "#####", "#   #", "#   #", "#   #"},
    {"#####", "  #  ", "  #  ", "  #  ", "  #  ", "  #  ", "#####"},
    {"  ###", "   # ", "   # ", "   # ", "   # ", "#  # ", " ##  "},
    {"#   #", "#  # ", "# #  ", "##   ", "# #  ", "#  # ", "#   #"},
    {"#    ", "#    ", "#    ", "#    ", "#    ", "#    ", "#####"},
    {"#   #", "## ##", "# # #", "# # #", "#   #", "#   #", "#   #"},
    {"#   #", "##  #", "# # #", "#  ##", "#   #", "#   #", "#   #"},
    {" ### ", "#   #", "#   #", "#   #", "#   #", "#   #", " ### "},
    {"#### ", "#   #", "#   #", "#### ", "#    ", "#    ", "#    "},
    {" ### ", "#   #", "#   #", "#   #", "# # #", "#  # ", " ## #"},
    {"#### ", "#   #", "#   #", "#### ", "# #  ", "#  # ", "#   #"},
    {" ####", "#    ", "#    ", " ### ", "    #", "    #", "#### "},
    {"#####", "  #  ", "  #  ", "  #  ", "  #  ", "  #  ", "  #  "},
    {"#   #", "#   #", "#   #", "#   #", "#   #", "#   #", " ### "},
    {"#   #", "#   #", "#   #", "#   #", "#   #", " # # ", "  #  "},
    {"#   #", "#   #", "#   #", "# # #", "# # #", "## ##", "#   #"},
    {"#   #", "#   #", " # # ", "  #  ", " # # ", "#   #", "#   #"},
    {"#   #", "#   #", " # # ", "  #  ", "  #  ", "  #  ", "  #  "},
    {"#####", "    #", "   # ", "  #  ", " #   ", "#    ", "#####"},
};

// Neighbouring letters get far-apart hues, so a word reads as different tiles.
engine::Color letterColor(int i) {
    // 7 shares no factor with 26, so the letters get 26 different hues, neighbours lying 7/26 of
    // the circle apart. For B, h is 7 / 26 * 6 = 1.62, x is 0.38, and case 1 gives about (0.43,
    // 0.8, 0.2).
    const float h = static_cast<float>((i * 7) % 26) / 26.0f * 6.0f;
    const float x = 1 - std::fabs(std::fmod(h, 2.0f) - 1);
    const float s = 0.75f, v = 0.8f, c = s * v, m = v - c;
    float r = 0, g = 0, b = 0;
    switch (static_cast<int>(h)) {
        case 0: r = c, g = c * x; break;
        case 1: r = c * x, g = c; break;
        case 2: g = c, b = c * x; break;
        case 3: g = c * x, b = c; break;
        case 4: r = c * x, b = c; break;
        default: r = c, b = c * x; break;
    }
    return engine::Color(r + m, g + m, b + m, 1);
}

engine::MeshId letterMesh(int i) {
    auto& lib = engine::MeshLibrary::get();
    const std::string name = std::string("letter_") + static_cast<char>('A' + i);
    // Each mesh is built once under its name; later templates share the id.
    if (engine::MeshId id = lib.find(name); id >= 0) return id;
    render::MeshBuilder b;
    if (const engine::MeshData* tile = lib.data(lib.find("letter_tile"))) b.append(*tile);
    else b.append(render::box({0.72f, 0.72f, 0.1f}, engine::Color(1.0f, 0.95f, 0.8f, 1)), render::trs({0, 0.43f, 0}));
    const engine::Color ink = letterColor(i);
    // Five columns make 0.425 and seven rows 0.595, which fits the 0.72 square of the fallback
    // tile.
    const float pixel = 0.085f;
    const engine::MeshData dot = render::box({pixel, pixel, 0.05f}, ink);
    for (int row = 0; row < 7; ++row)
        for (int col = 0; col < 5; ++col)
            if (kGlyphs[i][row][col] == '#') {
                // Column 0 lands at x = 0.17 and column 4 at -0.17; row 0 lands at y = 0.685 and
                // row 6 at 0.175.
                const float x = (2 - static_cast<float>(col)) * pixel, y = 0.43f + (3 - static_cast<float>(row)) * pixel;
                // Seen from up the slope the tile shows its -z face; each face reads the right way round.
                b.append(dot, render::trs({-x, y, -0.07f}));
                b.append(dot, render::trs({x, y, 0.07f}));
            }
    return lib.add(name, b.take());
}

engine::GameObject* buildLetter(engine::World& w) {
    engine::GameObject* o = w.createObject("LetterObject");
    // Kept inactive until the renderer, meshes, collider and pool reference are all in place.
    o->setActive(false);
    o->layer = LAYER_COLLECTABLES;
    auto* pickup = o->addComponent<CollectableLetter>();
    engine::GameObject* look = w.createObject("Letter", &o->transform());
    look->transform().setLocalScale(engine::Vec3(1.5f));
    auto* renderer = look->addComponent<engine::MeshRenderer>();
    auto* letter = look->addComponent<Letter>();
    letter->m_Renderer = renderer;
    for (int i = 0; i < 26; ++i) letter->int_mesh[static_cast<size_t>(i)] = letterMesh(i);
    letter->UpdateMyMesh(0, true);
    // The child's scale of 1.5 lifts the fallback tile's centre from 0.43 to 0.645, so the sphere
    // sits around it; change the two together.
    addCollider(*o, {ColliderShape::Sphere, {0, 0.65f, 0}, {0.8f, 0, 0}});
    o->addComponent<PoolableReference>()->reference = pickup;
    o->setActive(true);
    return o;
}

}  // namespace

void registerLetterTemplate(engine::World& world) { world.registerTemplate("LetterObject", buildLetter); }

}  // namespace slopes
