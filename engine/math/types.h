#pragma once
// Vector and rotation types of the engine (GLM underneath) and the world conventions:
//   +X right, +Y up, +Z forward (a left-handed basis).
//   A positive yaw (about Y) turns +Z toward +X; a positive pitch (about X) turns +Z toward -Y
//   (looks down); Euler angles are degrees, applied roll (Z), then pitch (X), then yaw (Y).
// With these axes the usual right-hand-rule rotation formulas of GLM give exactly those turns,
// so quaternions are plain glm::quat (members x, y, z, w; note the constructor takes w first).
#include <glm/glm.hpp>
#include <glm/gtc/quaternion.hpp>

namespace engine {

using Vec2 = glm::vec2;
using Vec3 = glm::vec3;
using Vec4 = glm::vec4;
using Quat = glm::quat;
using Mat4 = glm::mat4;

inline constexpr Vec3 kRight{1.0f, 0.0f, 0.0f};
inline constexpr Vec3 kUp{0.0f, 1.0f, 0.0f};
inline constexpr Vec3 kForward{0.0f, 0.0f, 1.0f};

inline Quat identityQuat() { return Quat(1.0f, 0.0f, 0.0f, 0.0f); }

// RGBA colour, components nominally 0..1 (values above 1 are kept; the display clamps).
struct Color {
  float r = 1.0f, g = 1.0f, b = 1.0f, a = 1.0f;
  friend bool operator==(const Color&, const Color&) = default;
};

}  // namespace engine
