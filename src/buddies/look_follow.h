// Keeps its object facing a target at a fixed distance from it, on the line through both
// (a camera or a prop that trails a skier on a rope).
#pragma once

#include "platform/engine/object.h"

namespace slopes {

class LookFollow : public engine::Component {
public:
    void update() override;

    engine::Transform* target = nullptr;
    float magnitude = 1;
};

}  // namespace slopes
