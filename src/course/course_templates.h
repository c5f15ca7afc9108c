// The templates of every course object kind: mesh, collider on its layer, spawn marker
// and pooled-item component. The same table gives the content checker its footprints.
#pragma once

#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "course/content.h"
#include "course/course_physics.h"
#include "course/object_id.h"
#include "platform/engine/math.h"

namespace engine {
class World;
}

namespace slopes {

struct CourseObjectKind {
    ObjectId id;
    std::string_view templatePath;
    std::string_view mesh;
    engine::Vec3 placeholderHalfSize;  // of the stand-in box when the mesh is not registered
    int layer;                         // 0 for decorations without a collider
    ColliderShapeInfo collider;
    int meshGroup;                     // MeshGroupId for ReplaceMesh, or -1
    std::string_view alternatives[2];  // RandomMesh alternatives, if any
};

std::span<const CourseObjectKind> courseObjectKinds();
// Null for random and the unnamed slot.
const CourseObjectKind* courseObjectKind(ObjectId id);
// The skier dies on contact: a collider on the static or moving obstacle layer.
bool isObstacle(ObjectId id);

// The spline mover's walker collider (a skiing enemy on its spline).
const ColliderShapeInfo& splineMoverCollider();

// The ground-and-walls segment as "WallSetupFinal" describes it:
//   {"length": 9, "innerHalfWidth": 6, "parts": [{"name": "Ground", "mesh": "ground_segment",
//    "position": [0, 0, -4.5], "yaw": 0}, ...]}
// Its root is the segment's start; parts hang below it along -Z.
struct WallSetup {
    struct Part {
        std::string name;
        std::string mesh;
        engine::Vec3 position{0};
        float yawDegrees = 0;
    };
    float length = 9;
    // Distance from the centre line to the inner foot of each side wall.
    float innerHalfWidth = 6;
    std::vector<Part> parts;

    static WallSetup parse(const Json& json, std::string_view file, SchemaReport& report);
    // "WallSetupFinal", loaded once (problems logged; defaults stand in).
    static const WallSetup& get();
};

// Registers the template of every kind, the spline mover "SkiDude" and the course root
// "Level" and the wall segment "WallSetupFinal", skipping paths already registered.
void registerCourseTemplates(engine::World& world);

}  // namespace slopes
