// The chain's recorded path: a fixed ring of points, newest first. Written in place,
// so recording never allocates once the ring exists.
#pragma once

#include <vector>

#include "platform/engine/math.h"
#include "platform/engine/object.h"

namespace slopes {

struct PositionData {
    engine::Vec3 position{0};
    engine::Quat rotation{1, 0, 0, 0};
    // Game time when recorded (the straight initial points hold their index); not used for placement.
    float deltaTime = 0;
};

class PathArray : public engine::Component {
public:
    // New storage of that capacity; head and count keep their values.
    void init(int size);
    // Head moves back one slot (wrapping) and the point is written there.
    void insert(const PositionData& point);
    // Logical index 0 is the newest point.
    const PositionData& getAt(int i) const { return data[slot(i)]; }
    void setAt(int i, const PositionData& point) { data[slot(i)] = point; }
    const PositionData& getHead() const { return getAt(0); }
    void removeLast() {
        if (count > 0) --count;
    }
    int head() const { return head_; }

    std::vector<PositionData> data;
    int count = 0;
    int size = 0;

private:
    size_t slot(int i) const;
    int head_ = 0;
};

}  // namespace slopes
