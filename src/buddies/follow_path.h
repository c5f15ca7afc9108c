// Records where the chain's head went as points exactly one spacing apart, and samples
// that trail at any distance behind the head.
#pragma once

#include "buddies/path_array.h"
#include "platform/engine/object.h"

namespace slopes {

class FollowPath : public engine::Component {
public:
    enum class RecordStyle { distance = 0, frame = 1, time = 2 };

    void awake() override;

    // Lays a straight trail behind the object, looking down the slope.
    void initalizeDummy();
    void record();
    void record(const engine::Vec3& position, const engine::Quat& rotation);
    // The point `distance` behind the object along the trail. Must stay below
    // (size - 1) * spacing; beyond it the ring wraps.
    PositionData getPosition(float distance) const;
    void setSize(int n);

    float minRecordDistance() const { return m_minRecordDistance; }
    void setMinRecordDistance(float d) {
        m_minRecordDistance = d;
        minSqrRecordDistance = d * d;
    }

    PathArray* data = nullptr;
    float m_minRecordDistance = 1;
    float minSqrRecordDistance = 1;
    engine::Vec3 previousPosition{0};
    float lastRecorderTime = 0;
    int lastFrame = 0;
    float timeIntervall = 1;
    int frameIntervall = 1;
    int size = 80;
    RecordStyle recordStyle = RecordStyle::distance;
    engine::Transform* m_transform = nullptr;

private:
    void ensureData();
};

}  // namespace slopes
