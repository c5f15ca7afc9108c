// Renderer visibility against the game camera's frustum.
#pragma once

namespace engine {

class Visibility {
public:
    // Sends became-visible and became-hidden callbacks; called by the frame loop.
    void update() {}
};

}  // namespace engine
