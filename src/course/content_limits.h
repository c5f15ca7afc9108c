// The ranges authored course values must lie in. A value outside is reported with its file
// and field and the fallback is used instead, so a typo never allocates gigabytes, places
// objects at infinity or makes a piece that never ends.
#pragma once

#include <cstddef>

namespace slopes::limits {

inline constexpr int kMaxPoolItems = 1000;          // objects in one pool
inline constexpr float kMaxLength = 2000;           // a piece, layout or grid, in units
inline constexpr float kMaxOffset = 1000;           // each component of an authored position
inline constexpr float kMinSetSpeed = 1, kMaxSetSpeed = 100;
inline constexpr float kMaxRowGap = 100;            // grid rows
inline constexpr float kMaxJitter = 3;              // grid circle radius
inline constexpr float kMinDuration = 0.05f, kMaxDuration = 600;  // one pass of a spline mover
inline constexpr float kMaxMoverSpeed = 20;        // groomers, weaving, in units (or curve time) a second
inline constexpr int kMaxYetiAttacks = 10;
inline constexpr size_t kMaxPieces = 200;           // pieces in one set
inline constexpr size_t kMaxLayouts = 500;          // layouts in one list
inline constexpr size_t kMaxRecords = 2000;         // records in one layout
inline constexpr size_t kMaxSplinePoints = 64;
inline constexpr int kMaxJsonDepth = 32;            // nesting of any resource file
inline constexpr float kMaxQuatComponent = 100;     // an authored rotation, before it is normalised
inline constexpr size_t kMaxCurveKeys = 64;         // keys of one weaving curve
inline constexpr float kMaxCurveSlope = 1000;       // a curve key's in and out tangents
inline constexpr size_t kMaxGroomerPoints = 32;     // groomers in one snow-cat alternative
inline constexpr int kMaxLayoutId = 1000000;        // a spline mover's authored id
inline constexpr int kMaxEnemySkiers = 12;          // the enemy skiers' pool, for one ski test
inline constexpr size_t kMaxAbilitiesPerHolder = 8; // abilities one character or buddy carries

}  // namespace slopes::limits
