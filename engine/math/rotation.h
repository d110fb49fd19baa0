#pragma once
// Rotation helpers for the world conventions described in engine/math/types.h.
// All angles are in degrees.
#include "engine/math/types.h"

namespace engine {

// Rotation from Euler angles (x = pitch, y = yaw, z = roll), applied roll, then pitch, then yaw.
Quat quatFromEuler(const Vec3& degrees);
// Euler angles of a rotation, each read back in [0, 360). quatFromEuler(eulerFromQuat(q)) == ±q.
Vec3 eulerFromQuat(const Quat& q);

// An angle wrapped into [0, 360).
float wrapAngle360(float degrees);
// The shortest signed difference target - current, in (-180, 180].
float deltaAngle(float current, float target);

// Rotation whose forward (+Z) axis points along `forward` and whose up axis is as close to `up`
// as possible. A zero forward gives the identity; forward parallel to up picks a stable frame.
Quat lookRotation(const Vec3& forward, const Vec3& up = kUp);
// The shortest rotation taking direction `from` onto direction `to` (need not be unit length).
Quat fromToRotation(const Vec3& from, const Vec3& to);
// Angle between two rotations, in [0, 180].
float angleBetween(const Quat& a, const Quat& b);
// Angle between two directions, in [0, 180]; 0 when either is zero.
float angleBetween(const Vec3& a, const Vec3& b);
// Turns `from` toward `to` by at most `maxDegrees`; never overshoots. A negative step turns away.
Quat rotateToward(const Quat& from, const Quat& to, float maxDegrees);
// Moves `current` toward `target` by at most `maxDistance`; never overshoots.
Vec3 moveToward(const Vec3& current, const Vec3& target, float maxDistance);
float moveToward(float current, float target, float maxDelta);

// The rotated axes of a rotation.
inline Vec3 forwardOf(const Quat& q) { return q * kForward; }
inline Vec3 rightOf(const Quat& q) { return q * kRight; }
inline Vec3 upOf(const Quat& q) { return q * kUp; }

}  // namespace engine
