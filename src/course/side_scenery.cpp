#include "course/side_scenery.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <string>

#include "course/course_meshes.h"
#include "platform/engine/world.h"

namespace slopes {

namespace {

// What stands on the banks of each set, by its character; repeated names weigh more.
const std::array<std::array<const char*, 6>, 8> kPalettes = {{
    {"tree1_a", "tree1_b", "tree2_a", "tree1_c", "scenery_drift", "tree1_a"},                 // 1 the yeti's woods
    {"scenery_banner", "scenery_spectators", "scenery_pylon", "scenery_spectators", "tree1_b", "scenery_banner"},  // 2 finale
    {"tree1_a", "tree2_b", "scenery_cabin", "tree1_b", "scenery_drift", "tree2_a"},           // 3 gentle forest
    {"rock3big", "scenery_pylon", "rock2", "scenery_drift", "tree1_c", "rock3big"},           // 4 rock garden
    {"scenery_cabin", "fence", "tree1_a", "scenery_drift", "fence_double", "tree2_b"},        // 5 fence country
    {"scenery_spectators", "scenery_banner", "flag_red", "flag_blue", "scenery_spectators", "tree1_a"},  // 6 slalom
    {"scenery_pylon", "snowcat", "scenery_cabin", "scenery_pylon", "tree1_b", "scenery_drift"},  // 7 groomers
    {"scenery_spectators", "scenery_pylon", "tree2_a", "scenery_banner", "tree1_c", "scenery_drift"},  // 8 enemy lanes
}};

// A small hash so the dressing is the same for the same place in every run, and uses none
// of the game's shared random numbers.
float hash01(uint32_t a, uint32_t b) {
    uint32_t h = a * 0x9E3779B1u ^ (b + 0x7F4A7C15u) * 0x85EBCA77u;
    h ^= h >> 15;
    h *= 0x2C1B3C6Du;
    h ^= h >> 12;
    return static_cast<float>(h & 0xFFFFFFu) / static_cast<float>(0x1000000);
}

engine::MeshId meshNamed(const char* name) { return engine::MeshLibrary::get().find(name); }

}  // namespace

void SideScenery::build() {
    engine::World& w = world();
    for (size_t i = 0; i < slots_.size(); ++i) {
        engine::GameObject* o = w.createObject("Scenery" + std::to_string(i), &transform());
        auto* r = o->addComponent<engine::MeshRenderer>();
        // On the banks a shadow would fall on the run's plane far below; the tracks lie flat.
        r->material.castShadows = false;
        slots_[i] = r;
    }
}

void SideScenery::dress(int set, float segmentZ) {
    const auto& palette = kPalettes[static_cast<size_t>(std::clamp(set, 1, 8) - 1)];
    const uint32_t key = static_cast<uint32_t>(static_cast<int32_t>(std::lround(segmentZ)));
    for (int i = 0; i < BANK_SLOTS; ++i) {
        engine::MeshRenderer* r = slots_[static_cast<size_t>(i)];
        if (!r) continue;
        const float side = i % 2 == 0 ? -1.0f : 1.0f;
        // Near the foot of the bank for the small things, further up for the big.
        const float pick = hash01(key, static_cast<uint32_t>(i * 7 + 1));
        const char* name = palette[static_cast<size_t>(pick * static_cast<float>(palette.size())) % palette.size()];
        const bool big = std::string_view(name).find("cabin") != std::string_view::npos ||
                         std::string_view(name).find("pylon") != std::string_view::npos ||
                         std::string_view(name) == "snowcat";
        const float out = big ? 4.5f + 3.0f * hash01(key, static_cast<uint32_t>(i * 7 + 2))
                              : 1.8f + 4.0f * hash01(key, static_cast<uint32_t>(i * 7 + 2));
        const float along = -1.0f - 7.0f * hash01(key, static_cast<uint32_t>(i * 7 + 3));
        // Some slots stay empty, so the banks have rhythm rather than a fence of props.
        const bool shown = hash01(key, static_cast<uint32_t>(i * 7 + 4)) < 0.8f;
        // An empty slot draws no mesh (switching objects off and on would churn the lists).
        r->mesh = shown ? meshNamed(name) : -1;
        const float localZ = along + 4.5f;  // from the segment's middle, as the banks are made
        r->transform().setLocalPosition({side * (6.0f + out), bankHeight(out, side > 0 ? localZ : -localZ) - 0.08f, along});
        // Facing the run.
        r->transform().setLocalRotation(glm::angleAxis(side * -90.0f * engine::kDeg2Rad, engine::kVecUp));
    }
    for (int i = 0; i < FLOOR_SLOTS; ++i) {
        engine::MeshRenderer* r = slots_[static_cast<size_t>(BANK_SLOTS + i)];
        if (!r) continue;
        const bool shown = hash01(key, 91u + static_cast<uint32_t>(i)) < 0.45f;
        r->mesh = shown ? meshNamed("scenery_tracks") : -1;
        r->transform().setLocalPosition({-4.0f + 8.0f * hash01(key, 97u), 0, -0.5f});
        r->transform().setLocalRotation(engine::kQuatIdentity);
    }
}

}  // namespace slopes
