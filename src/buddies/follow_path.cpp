/*
 * Turns the movement of an object into a trail of evenly spaced points and reads positions back at
 * a distance behind it. Index 0 is the newest point, and the object itself is usually somewhat
 * ahead of it, so getPosition has to account for that gap. initalizeDummy fills the whole trail in
 * advance, which lets members be placed before anything has been recorded.
 */
#include "buddies/follow_path.h"

#include <cmath>

#include "platform/engine/world.h"

namespace slopes {

namespace {
// A zero vector stays zero.
engine::Vec3 normalizedOrZero(const engine::Vec3& v) {
    float len = glm::length(v);
    return len > 1e-6f ? v / len : engine::Vec3(0);
}
}  // namespace

using engine::Quat;
using engine::Vec3;

void FollowPath::awake() {
    if (!m_transform) m_transform = &transform();
    initalizeDummy();
}

void FollowPath::ensureData() {
    if (!data) data = gameObject().getComponent<PathArray>();
    if (!data) data = gameObject().addComponent<PathArray>();
    if (data->size != size) data->init(size);
    minSqrRecordDistance = m_minRecordDistance * m_minRecordDistance;
}

void FollowPath::setSize(int n) {
    // At least two points, because sampling blends between neighbours.
    size = n > 1 ? n : 2;
    ensureData();
}

void FollowPath::initalizeDummy() {
    if (!m_transform) m_transform = &transform();
    ensureData();
    const Vec3 origin = m_transform->position();
    // Looks along the position pushed far down the slope, as the authored trail does.
    const Quat look = engine::lookRotation(origin + Vec3(0, 0, -1000));
    // Point 0 lies one spacing behind the origin and higher indices lie further back, the same
    // order that recording produces.
    for (int i = 0; i < size; ++i)
        data->setAt(i, PositionData{origin + Vec3(0, 0, static_cast<float>(i + 1) * m_minRecordDistance), look,
                                    static_cast<float>(i)});
    data->count = size;
    // Recording continues from the newest dummy point, so the first real point joins the laid
    // trail.
    previousPosition = data->getAt(0).position;
}

void FollowPath::record() { record(m_transform->position(), m_transform->rotation()); }

void FollowPath::record(const Vec3& position, const Quat& rotation) {
    switch (recordStyle) {
    case RecordStyle::frame: {
        int frame = static_cast<int>(engine::time().frameCount);
        if (frame - lastFrame > frameIntervall) lastFrame = frame;
        return;
    }
    case RecordStyle::time:
        lastRecorderTime = static_cast<float>(engine::time().time);
        return;
    case RecordStyle::distance:
        break;
    }
    // An infinite position would turn previousPosition into NaN; the loop's comparison would then
    // fail on every later call and recording would stop for good.
    if (!std::isfinite(position.x) || !std::isfinite(position.y) || !std::isfinite(position.z)) return;
    const float d = m_minRecordDistance;
    const float now = static_cast<float>(engine::time().time);
    // A fast frame lays several points: with spacing 1, a move of 3.5 adds points at 1, 2 and 3
    // and leaves 0.5 for later. The spacing must be above zero, or the loop would make no
    // progress.
    while (glm::dot(position - previousPosition, position - previousPosition) > minSqrRecordDistance) {
        Vec3 next = previousPosition + normalizedOrZero(position - previousPosition) * d;
        previousPosition = next;
        data->insert(PositionData{next, rotation, now});
    }
}

PositionData FollowPath::getPosition(float distance) const {
    const float d = m_minRecordDistance;
    const Vec3 objectPosition = m_transform->position();
    const PositionData& p0 = data->getAt(0);
    // The gap to the newest point, s, and the wanted distance, a, are both counted in spacings, so
    // point k lies about s + k behind the object.
    const float s = glm::length(objectPosition - p0.position) / d;
    const float a = distance / d;
    int n = static_cast<int>(std::floor(a));

    auto between = [this](int from, int to, float t) {
        const PositionData& pa = data->getAt(from);
        const PositionData& pb = data->getAt(to);
        return PositionData{engine::lerp(pa.position, pb.position, t), engine::nlerp(pa.rotation, pb.rotation, t), 0};
    };

    if (a > 1) {
        // With spacing 1, s = 0.4 and distance 2.7, t is -0.3 and becomes 0.7 while n goes from 2
        // to 3. Blending 0.7 of the way from point 3 (at 3.4) to point 2 (at 2.4) gives 2.7.
        float t = s - std::fmod(a, 1.0f);
        if (t < 0) {
            t += 1;
            n += 1;
        }
        return between(n, n - 1, t);
    }
    if (n >= 1) return between(n, n - 1, s);  // exactly one spacing
    // Less than one spacing back but behind the newest point: with s = 0.4 and distance 0.7, t is
    // 0.7 between the points at 1.4 and 0.4.
    if (s * d < distance) return between(1, 0, (d - (distance - s * d)) / d);
    // On the straight line from the newest point towards the object.
    Vec3 beyond = p0.position + normalizedOrZero(objectPosition - p0.position) * d;
    float t = (s * d - distance) / d;
    return PositionData{engine::lerp(p0.position, beyond, t), engine::nlerp(p0.rotation, m_transform->rotation(), t), 0};
}

}  // namespace slopes
