#include "engine/math/rotation.h"

#include <algorithm>
#include <cmath>

namespace engine {
namespace {

// The conversions work in double: the results are stored as float, but near the gimbal poles and
// near 0 or 180 degrees the float intermediates would lose several digits.
using DQuat = glm::dquat;
using DVec3 = glm::dvec3;

constexpr double kPi = 3.14159265358979323846;
constexpr double kRadToDeg = 180.0 / kPi;
constexpr double kDegToRad = kPi / 180.0;

// Below this cosine of the pitch (about 0.0000057 degrees from straight up or down) yaw and roll
// turn about the same axis; the whole turn is read back as yaw and roll is 0.
constexpr double kGimbalCos = 1e-7;

DQuat toDouble(const Quat& q) { return DQuat(q.w, q.x, q.y, q.z); }
Quat toFloat(const DQuat& q) {
  return Quat(static_cast<float>(q.w), static_cast<float>(q.x), static_cast<float>(q.y),
              static_cast<float>(q.z));
}

DQuat normalizedOrIdentity(const DQuat& q) {
  const double len = std::sqrt(glm::dot(q, q));
  if (!(len > 0.0) || !std::isfinite(len)) return DQuat(1.0, 0.0, 0.0, 0.0);
  return q / len;
}

DQuat axisAngle(const DVec3& unitAxis, double radians) {
  const double s = std::sin(radians * 0.5);
  return DQuat(std::cos(radians * 0.5), unitAxis.x * s, unitAxis.y * s, unitAxis.z * s);
}

// Wraps into [0, 360) and then rounds to float; a value a hair below 360 that rounds up to 360
// becomes 0, which is the same direction.
float wrapToFloat(double degrees) {
  double r = std::fmod(degrees, 360.0);
  if (r < 0.0) r += 360.0;
  float f = static_cast<float>(r);
  if (f >= 360.0f) f = 0.0f;
  return f + 0.0f;  // -0 becomes +0
}

// Angle of a unit relative rotation, in radians in [0, pi] (the shorter way round).
double turnAngle(const DQuat& r) {
  return 2.0 * std::atan2(std::sqrt(r.x * r.x + r.y * r.y + r.z * r.z), std::abs(r.w));
}

}  // namespace

Quat quatFromEuler(const Vec3& degrees) {
  const DQuat pitch = axisAngle(DVec3(1.0, 0.0, 0.0), degrees.x * kDegToRad);
  const DQuat yaw = axisAngle(DVec3(0.0, 1.0, 0.0), degrees.y * kDegToRad);
  const DQuat roll = axisAngle(DVec3(0.0, 0.0, 1.0), degrees.z * kDegToRad);
  return toFloat(yaw * pitch * roll);
}

Vec3 eulerFromQuat(const Quat& q) {
  const DQuat u = normalizedOrIdentity(toDouble(q));
  const double x = u.x, y = u.y, z = u.z, w = u.w;
  // Entries of the rotation matrix R = Ry(yaw) * Rx(pitch) * Rz(roll), mRC = row R, column C.
  // Row 1 is (cos p sin r, cos p cos r, -sin p); column 2 is (sin y cos p, -sin p, cos y cos p).
  const double m00 = 1.0 - 2.0 * (y * y + z * z);
  const double m01 = 2.0 * (x * y - w * z);
  const double m02 = 2.0 * (x * z + w * y);
  const double m10 = 2.0 * (x * y + w * z);
  const double m11 = 1.0 - 2.0 * (x * x + z * z);
  const double m12 = 2.0 * (y * z - w * x);
  const double m22 = 1.0 - 2.0 * (x * x + y * y);

  const double cosPitch = std::hypot(m10, m11);
  const double pitch = std::atan2(-m12, cosPitch);  // [-pi/2, pi/2]
  double yaw = 0.0;
  double roll = 0.0;
  if (cosPitch > kGimbalCos) {
    yaw = std::atan2(m02, m22);
    roll = std::atan2(m10, m11);
  } else if (m12 < 0.0) {
    // Looking straight down: row 0 is (cos(yaw - roll), sin(yaw - roll), 0).
    yaw = std::atan2(m01, m00);
  } else {
    // Looking straight up: row 0 is (cos(yaw + roll), -sin(yaw + roll), 0).
    yaw = std::atan2(-m01, m00);
  }
  return Vec3(wrapToFloat(pitch * kRadToDeg), wrapToFloat(yaw * kRadToDeg),
              wrapToFloat(roll * kRadToDeg));
}

float wrapAngle360(float degrees) { return wrapToFloat(degrees); }

float deltaAngle(float current, float target) {
  double d = std::fmod(static_cast<double>(target) - static_cast<double>(current), 360.0);
  if (d < 0.0) d += 360.0;
  if (d > 180.0) d -= 360.0;
  // A value just above -180 can round to -180 as a float; that is the same turn as +180.
  const float f = static_cast<float>(d);
  return f <= -180.0f ? 180.0f : f + 0.0f;
}

Quat lookRotation(const Vec3& forward, const Vec3& up) {
  const DVec3 f0(forward);
  const double fLen = glm::length(f0);
  if (!(fLen > 0.0) || !std::isfinite(fLen)) return identityQuat();
  const DVec3 f = f0 / fLen;

  const DVec3 upD(up);
  const double upLen = glm::length(upD);
  DVec3 r = upLen > 0.0 ? glm::cross(upD / upLen, f) : DVec3(0.0);
  const double rLen = glm::length(r);
  // Forward (nearly) parallel to up, or no up at all: take the shortest turn from +Z, which
  // keeps yaw at 0 when looking straight up or down.
  if (!(rLen > 1e-6)) return fromToRotation(kForward, forward);
  r /= rLen;
  const DVec3 u = glm::cross(f, r);

  // Columns are where the rotation sends +X, +Y and +Z.
  const glm::dmat3 m(r, u, f);
  return toFloat(glm::normalize(glm::quat_cast(m)));
}

Quat fromToRotation(const Vec3& from, const Vec3& to) {
  const DVec3 a0(from), b0(to);
  const double aLen = glm::length(a0), bLen = glm::length(b0);
  if (!(aLen > 0.0) || !(bLen > 0.0) || !std::isfinite(aLen) || !std::isfinite(bLen)) {
    return identityQuat();
  }
  const DVec3 a = a0 / aLen, b = b0 / bLen;
  const double w = 1.0 + glm::dot(a, b);  // 2 cos^2(angle / 2)
  if (w < 1e-12) {
    // Opposite: turn half way round about an axis perpendicular to `from`. Prefer world up so a
    // horizontal direction turns round by yaw rather than flipping over.
    DVec3 axis = DVec3(0.0, 1.0, 0.0) - a * a.y;
    if (glm::length(axis) < 1e-3) axis = DVec3(1.0, 0.0, 0.0) - a * a.x;
    return toFloat(axisAngle(glm::normalize(axis), kPi));
  }
  const DVec3 c = glm::cross(a, b);
  return toFloat(normalizedOrIdentity(DQuat(w, c.x, c.y, c.z)));
}

float angleBetween(const Quat& a, const Quat& b) {
  const DQuat r =
      normalizedOrIdentity(toDouble(b)) * glm::conjugate(normalizedOrIdentity(toDouble(a)));
  return static_cast<float>(turnAngle(r) * kRadToDeg);
}

float angleBetween(const Vec3& a, const Vec3& b) {
  // atan2 of (|a x b|, a . b) is exact near 0 and 180 where acos is not; it is 0 for a zero vector.
  const DVec3 ad(a), bd(b);
  const double radians = std::atan2(glm::length(glm::cross(ad, bd)), glm::dot(ad, bd));
  return static_cast<float>(radians * kRadToDeg);
}

Quat rotateToward(const Quat& from, const Quat& to, float maxDegrees) {
  const DQuat a = normalizedOrIdentity(toDouble(from));
  DQuat r = normalizedOrIdentity(toDouble(to)) * glm::conjugate(a);  // takes `from` onto `to`
  if (r.w < 0.0) r = -r;  // the shorter way round
  const double angle = turnAngle(r);
  const double step = static_cast<double>(maxDegrees) * kDegToRad;
  if (step >= angle) return to;
  const DVec3 v(r.x, r.y, r.z);
  const double vLen = glm::length(v);
  if (!(vLen > 0.0)) return from;  // already there; no direction to turn away along
  // Turning away stops at the opposite orientation, 180 degrees from `to`.
  const double turn = std::max(step, angle - kPi);
  return toFloat(normalizedOrIdentity(axisAngle(v / vLen, turn) * a));
}

Vec3 moveToward(const Vec3& current, const Vec3& target, float maxDistance) {
  const DVec3 c(current);
  const DVec3 d = DVec3(target) - c;
  const double dist = glm::length(d);
  if (dist <= maxDistance || !(dist > 0.0)) return target;
  // The double point lies on the segment, so rounding each coordinate to float cannot pass target.
  return Vec3(c + d * (static_cast<double>(maxDistance) / dist));
}

float moveToward(float current, float target, float maxDelta) {
  const double d = static_cast<double>(target) - current;
  if (std::abs(d) <= maxDelta || d == 0.0) return target;
  return static_cast<float>(current + (d > 0.0 ? maxDelta : -static_cast<double>(maxDelta)));
}

}  // namespace engine
