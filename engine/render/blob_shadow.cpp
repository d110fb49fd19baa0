#include "engine/render/blob_shadow.h"

#include <algorithm>
#include <cmath>

namespace engine {
namespace {

constexpr float kDarkness = 0.55f;
// Heights above the ground, in footprints: the blob is full at this height and gone at four times it.
constexpr float kFullHeightFraction = 0.25f;

ShadowGroundQuery& groundQuery() {
  static ShadowGroundQuery q;
  return q;
}

}  // namespace

void setShadowGroundQuery(ShadowGroundQuery query) { groundQuery() = std::move(query); }

bool shadowGroundBelow(const Vec3& position, float& groundHeight) {
  if (const auto& q = groundQuery()) return q(position, groundHeight);
  groundHeight = 0.0f;
  return position.y >= groundHeight;
}

ShadowInstance blobShadowFor(const Vec3& localMin, const Vec3& localMax, const Mat4& model) {
  // World bounds of the local box: centre moved, half extents through the absolute matrix.
  const Vec3 localCenter = (localMin + localMax) * 0.5f;
  const Vec3 localHalf = (localMax - localMin) * 0.5f;
  const glm::mat3 m(model);
  const glm::mat3 absM(glm::abs(m[0]), glm::abs(m[1]), glm::abs(m[2]));
  const Vec3 center = Vec3(model * Vec4(localCenter, 1.0f));
  const Vec3 half = absM * localHalf;

  ShadowInstance s;
  float ground = 0.0f;
  if (!shadowGroundBelow(center, ground)) return s;
  s.radius = std::max(half.x, half.z) * 1.25f;
  s.center = Vec3(center.x, ground, center.z);
  const float bottom = center.y - half.y - ground;
  const float full = s.radius * 2.0f * kFullHeightFraction;
  const float fade = 1.0f - std::clamp((bottom - full) / (3.0f * std::max(full, 0.05f)), 0.0f, 1.0f);
  s.opacity = kDarkness * fade;
  return s;
}

}  // namespace engine
