#include "engine/render/mesh_data.h"

#include <algorithm>
#include <cmath>

namespace engine {

Rgba8 toRgba8(const Color& c) {
  auto byte = [](float v) { return static_cast<uint8_t>(std::lround(std::clamp(v, 0.0f, 1.0f) * 255.0f)); };
  return Rgba8{byte(c.r), byte(c.g), byte(c.b), byte(c.a)};
}

void MeshData::computeBounds() {
  if (vertices.empty()) {
    boundsMin = boundsMax = Vec3(0.0f);
    return;
  }
  boundsMin = boundsMax = vertices.front().position;
  for (const MeshVertex& v : vertices) {
    boundsMin = glm::min(boundsMin, v.position);
    boundsMax = glm::max(boundsMax, v.position);
  }
}

void MeshData::append(const MeshData& other, const Mat4& model, const Color& tint) {
  const auto base = static_cast<uint32_t>(vertices.size());
  const glm::mat3 normalMatrix = glm::transpose(glm::inverse(glm::mat3(model)));
  vertices.reserve(vertices.size() + other.vertices.size());
  for (const MeshVertex& v : other.vertices) {
    MeshVertex out;
    out.position = Vec3(model * Vec4(v.position, 1.0f));
    out.normal = glm::normalize(normalMatrix * v.normal);
    out.color = toRgba8(Color{v.color[0] / 255.0f * tint.r, v.color[1] / 255.0f * tint.g,
                              v.color[2] / 255.0f * tint.b, v.color[3] / 255.0f * tint.a});
    vertices.push_back(out);
  }
  indices.reserve(indices.size() + other.indices.size());
  for (uint32_t i : other.indices) indices.push_back(base + i);
  // A mirroring transform turns the faces inside out; swap two corners to keep them outward.
  if (glm::determinant(glm::mat3(model)) < 0.0f) {
    for (size_t t = indices.size() - other.indices.size(); t + 2 < indices.size(); t += 3) {
      std::swap(indices[t + 1], indices[t + 2]);
    }
  }
}

}  // namespace engine
