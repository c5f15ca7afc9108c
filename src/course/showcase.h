// A showcase slope built from the course meshes: ground and banks streaming past a skier,
// one of every course object near it and, on request, many more scattered down the run.
// The demo, the renderer benchmark and the golden images all draw it.
//
// The world stays flat (the slope is the plane y = 0, the run goes towards -Z); objects
// lean back up the slope by the hill angle like the course's templates; the camera stands
// down the slope and looks back up at the skier.
#pragma once

#include <cstdint>
#include <vector>

#include "platform/engine/mesh.h"
#include "platform/engine/world.h"

namespace slopes {

inline constexpr float kShowcaseHillAngle = 27.0f;

struct ShowcaseOptions {
    int scatteredObjects = 0;   // course objects spread over the run besides the showcase row
    uint32_t seed = 7;
    float speed = 0;            // metres per second the skier moves down the slope
    bool cameraFollows = true;
};

class ShowcaseSlope {
public:
    // Registers the course meshes when they are missing, then builds the scene in `world`.
    ShowcaseSlope(engine::World& world, const ShowcaseOptions& options);

    // Moves the skier and the camera down the slope and streams ground, banks and objects.
    void update(float deltaSeconds);
    engine::Camera& camera() { return *camera_; }
    engine::GameObject& skier() { return *skier_; }
    int courseObjectCount() const { return static_cast<int>(objects_.size()); }

private:
    engine::GameObject* place(const char* mesh, engine::Vec3 position, float yawDegrees, bool lean = true);

    engine::World& world_;
    ShowcaseOptions options_;
    engine::Camera* camera_ = nullptr;
    engine::GameObject* skier_ = nullptr;
    engine::GameObject* shield_ = nullptr;
    std::vector<engine::GameObject*> ground_, walls_, objects_;
    float skierZ_ = 0;
    float time_ = 0;
};

}  // namespace slopes
