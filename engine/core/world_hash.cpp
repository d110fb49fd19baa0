/*
 * Builds one 64-bit hash by passing a running value by reference through a recursive walk, so each
 * object's bytes are mixed on top of those before it and sibling order changes the result.
 */
#include "engine/core/world_hash.h"

#include <string>

#include "engine/core/scene_object.h"
#include "engine/core/world.h"

namespace engine {
namespace {

constexpr uint64_t kOffset = 14695981039346656037ull;
constexpr uint64_t kPrime = 1099511628211ull;

void mix(uint64_t& h, const void* data, size_t size) {
  const unsigned char* p = static_cast<const unsigned char*>(data);
  for (size_t i = 0; i < size; ++i) {
    h ^= p[i];
    h *= kPrime;
  }
}

void mixObject(uint64_t& h, const SceneObject& o) {
  const std::string& name = o.name();
  mix(h, name.data(), name.size());
  const unsigned char active = o.activeSelf() ? 1 : 0;
  mix(h, &active, 1);
  const Vec3& p = o.localPosition();
  const Quat& r = o.localRotation();
  const Vec3& s = o.localScale();
  const float pose[10] = {p.x, p.y, p.z, r.x, r.y, r.z, r.w, s.x, s.y, s.z};
  mix(h, pose, sizeof pose);
  // The count goes in before the children so that nesting shows: A holding B feeds counts 1 and 0,
  // while A and B side by side feed 0 and 0.
  const uint32_t children = static_cast<uint32_t>(o.children().size());
  mix(h, &children, sizeof children);
  for (const SceneObject* c : o.children()) mixObject(h, *c);
}

}  // namespace

uint64_t transformHash(const World& world) {
  uint64_t h = kOffset;
  for (const SceneObject* root : world.roots()) mixObject(h, *root);
  return h;
}

}  // namespace engine
