// The small numeric helpers game code expects of a game engine: interpolation, damping,
// angles and rotations. Angles are in degrees unless a name says radians. Euler angles
// use the engine's one fixed order: Z first, then X, then Y (q = qy * qx * qz).
#pragma once

#include "platform/engine/math.h"

namespace engine {

inline float clamp01(float t) { return t < 0 ? 0 : (t > 1 ? 1 : t); }
// t is clamped to [0, 1].
inline float lerp(float a, float b, float t) { return a + (b - a) * clamp01(t); }
inline float lerpUnclamped(float a, float b, float t) { return a + (b - a) * t; }
inline Vec3 lerp(const Vec3& a, const Vec3& b, float t) { return a + (b - a) * clamp01(t); }
inline Vec2 lerp(const Vec2& a, const Vec2& b, float t) { return a + (b - a) * clamp01(t); }
Color lerp(const Color& a, const Color& b, float t);
// Where v lies between a and b, clamped to [0, 1]; 0 when a == b.
float inverseLerp(float a, float b, float v);
// Hermite ease between from and to over t in [0, 1].
float smoothStep(float from, float to, float t);

// True when a and b differ by no more than float rounding would explain.
bool approximately(float a, float b);

// Steps current towards target by at most maxDelta, never past it.
float moveTowards(float current, float target, float maxDelta);
Vec3 moveTowards(const Vec3& current, const Vec3& target, float maxDistanceDelta);
Vec2 moveTowards(const Vec2& current, const Vec2& target, float maxDistanceDelta);

// Critically damped spring towards target: velocity is carried between calls;
// smoothTime is roughly the time to get there; the speed never exceeds maxSpeed.
float smoothDamp(float current, float target, float& velocity, float smoothTime, float maxSpeed, float deltaTime);
Vec3 smoothDamp(const Vec3& current, const Vec3& target, Vec3& velocity, float smoothTime, float maxSpeed,
                float deltaTime);

// t wrapped into [0, length), and bounced back and forth in [0, length].
float repeat(float t, float length);
float pingPong(float t, float length);

// Shortest signed difference from current to target, in (-180, 180].
float deltaAngle(float current, float target);
float lerpAngle(float a, float b, float t);
float moveTowardsAngle(float current, float target, float maxDelta);
// Unsigned angle between two directions.
float angleBetween(const Vec3& a, const Vec3& b);

// The rotation whose forward (+Z) is `forward` and whose up (+Y) is as close to `up` as
// it can be. A zero forward gives the identity; a forward along `up` picks a sensible up.
Quat lookRotation(const Vec3& forward, const Vec3& up = Vec3(0, 1, 0));
// Rotates from towards to by at most maxDegreesDelta (a negative delta turns away).
Quat rotateTowards(const Quat& from, const Quat& to, float maxDegreesDelta);
// Angle between two rotations.
float angleBetween(const Quat& a, const Quat& b);
// Normalised lerp along the shorter arc; t is clamped to [0, 1].
Quat nlerp(const Quat& a, const Quat& b, float t);
// Spherical interpolation; t is clamped to [0, 1].
Quat slerp(const Quat& a, const Quat& b, float t);
Quat angleAxis(float degrees, const Vec3& axis);

// Euler angles in degrees, Z then X then Y; eulerAngles returns each in [0, 360).
Quat euler(const Vec3& degrees);
inline Quat euler(float x, float y, float z) { return euler(Vec3(x, y, z)); }
Vec3 eulerAngles(const Quat& q);

}  // namespace engine
