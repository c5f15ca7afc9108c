// Scenery that is never an obstacle: cabins, lift pylons, onlookers, banners, trees and
// drifts on the banks beyond the walls, and old ski tracks lying flat on the run. Each wall
// segment carries a few slots and dresses them anew, in its set's character, every time the
// course lays it, so the slope never looks empty and never repeats every nine units.
// Nothing stands inside the walls but flat tracks, so scenery never hides an obstacle.
#pragma once

#include <array>

#include "platform/engine/mesh.h"
#include "platform/engine/object.h"

namespace slopes {

class SideScenery : public engine::Component {
public:
    static constexpr int BANK_SLOTS = 4;
    static constexpr int FLOOR_SLOTS = 1;

    // Made with the segment: the slots' objects under it.
    void build();
    // The segment was laid at segmentZ while the course was laying `set`.
    void dress(int set, float segmentZ);

private:
    std::array<engine::MeshRenderer*, BANK_SLOTS + FLOOR_SLOTS> slots_{};
};

}  // namespace slopes
