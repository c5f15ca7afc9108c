// The meshes of every course object, registered in the engine's mesh library by name.
// Units are metres; objects stand on y = 0 with their origin at the base and face +Z.
// They are built upright: the course tilts its templates with the hill, not the mesh.
//
//   trees     "tree1_a" "tree1_b" "tree1_c" "tree1_rare"   firs with snow on their tiers
//             "tree2_a" "tree2_b" "tree2_c" "tree2_rare"   round snow-laden birches
//   obstacles "bush_a" "bush_b" "rock1" "rock2" "rock3big" "rockcircle" "fence" "fence_double"
//             "flag_red" "flag_blue" "snowcat" "skier_enemy" "yeti" "snow_pile"
//   pickups   "coin" "fake_coin" "shield_bubble" "magnet" "letter_tile" "buddy_pickup"
//   course    "ground_segment"  kGroundLength long in Z, centred; kGroundHalfWidth either side
//             "wall_segment"    a snow bank rising from its origin towards +X; for the left
//                               side of the course turn it 180 degrees about Y
#pragma once

#include <span>
#include <string_view>

namespace slopes {

inline constexpr float kGroundLength = 9.0f;
// The banks stand at +-6 and cover the ground from there out; it reaches a little under them.
inline constexpr float kGroundHalfWidth = 7.5f;
inline constexpr float kWallLength = 9.0f;

// Every name registerCourseMeshes() adds.
std::span<const std::string_view> courseMeshNames();
bool isCourseMeshName(std::string_view name);

// Builds and registers the meshes (again, replacing earlier ones, when called twice).
void registerCourseMeshes();

// The course's colours that must stay apart in every colour vision (the colour check in
// tools/ compares them): display RGB, 0..1.
struct LookSwatch {
    std::string_view name;
    float r, g, b;
};
std::span<const LookSwatch> courseLookSwatches();

// The banks' height at x units beyond a wall's foot and z along the segment (from its
// middle): where scenery on the banks stands.
float bankHeight(float x, float z);

}  // namespace slopes
