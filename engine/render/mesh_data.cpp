/*
 * Merges and refines triangle meshes. append bakes a transform and a tint into copies of another
 * mesh's vertices; subdivide swaps large triangles for grids whose points come from edgePoint and
 * lerpVertex. Both add vertices only at the end, so indices already stored stay right, and neither
 * updates the bounds.
 */
#include "engine/render/mesh_data.h"

#include <algorithm>
#include <cmath>

namespace engine {

Rgba8 toRgba8(const Color& c) {
  auto byte = [](float v) { return static_cast<uint8_t>(std::lround(std::clamp(v, 0.0f, 1.0f) * 255.0f)); };
  return Rgba8{byte(c.r), byte(c.g), byte(c.b), byte(c.a)};
}

void MeshData::computeBounds() {
  // An empty mesh gets a point box at the origin, since front() needs a vertex.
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
  // The inverse transpose keeps normals perpendicular under uneven scale: with x scaled by 2, a
  // normal along (1, 1, 0) becomes (0.5, 1, 0) before normalising.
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
    // Only the indices just appended are turned; those before them already have their winding.
    for (size_t t = indices.size() - other.indices.size(); t + 2 < indices.size(); t += 3) {
      std::swap(indices[t + 1], indices[t + 2]);
    }
  }
}

}  // namespace engine

namespace engine {
namespace {

MeshVertex lerpVertex(const MeshVertex& a, const MeshVertex& b, float t) {
  MeshVertex v;
  v.position = a.position + (b.position - a.position) * t;
  v.normal = glm::normalize(a.normal + (b.normal - a.normal) * t);
  for (int k = 0; k < 4; ++k) {
    // Bytes promote to int, so a falling channel works: 200 to 100 at t = 0.5 gives 150.
    v.color[static_cast<size_t>(k)] = static_cast<uint8_t>(
        std::lround(a.color[static_cast<size_t>(k)] + (b.color[static_cast<size_t>(k)] - a.color[static_cast<size_t>(k)]) * t));
  }
  return v;
}

bool before(const Vec3& a, const Vec3& b) {
  if (a.x != b.x) return a.x < b.x;
  if (a.y != b.y) return a.y < b.y;
  return a.z < b.z;
}

// The point `step` of `n` along the edge a→b, the same whichever way round the edge is given.
MeshVertex edgePoint(const MeshVertex& a, const MeshVertex& b, int step, int n) {
  // With b first in order, step 1 of 3 from a becomes 2/3 of the way from b to a, the same sum a
  // neighbour gets for step 2 of 3 from b. Rounding then cannot open a crack between them.
  if (before(b.position, a.position)) return lerpVertex(b, a, static_cast<float>(n - step) / static_cast<float>(n));
  return lerpVertex(a, b, static_cast<float>(step) / static_cast<float>(n));
}

}  // namespace

void MeshData::subdivide(size_t firstIndex, float maxEdge, float largest) {
  if (maxEdge <= 0.0f) return;
  std::vector<uint32_t> kept(indices.begin() + static_cast<std::ptrdiff_t>(firstIndex), indices.end());
  indices.resize(firstIndex);
  std::vector<uint32_t> grid;
  for (size_t t = 0; t + 2 < kept.size(); t += 3) {
    // Copies, not references: the push_back below can reallocate vertices.
    const MeshVertex a = vertices[kept[t]], b = vertices[kept[t + 1]], c = vertices[kept[t + 2]];
    const float longest = std::max({glm::distance(a.position, b.position), glm::distance(b.position, c.position),
                                    glm::distance(c.position, a.position)});
    // A longest edge of 5 m with maxEdge 2 gives n = 3, so 9 triangles from 10 points.
    const int n = static_cast<int>(std::ceil(longest / maxEdge));
    if (n <= 1 || longest > largest) {
      indices.insert(indices.end(), {kept[t], kept[t + 1], kept[t + 2]});
      continue;
    }
    // Point (i, j) lies at a + i/n (b - a) + j/n (c - a), for i + j <= n.
    auto at = [n](int i, int j) { return static_cast<size_t>(i * (n + 1) - i * (i - 1) / 2 + j); };
    // Row i holds n + 1 - i points; for n = 2 the rows start at 0, 3 and 5, six entries in all.
    grid.assign(static_cast<size_t>((n + 1) * (n + 2) / 2), 0);
    for (int i = 0; i <= n; ++i) {
      for (int j = 0; i + j <= n; ++j) {
        MeshVertex v;
        if (j == 0) v = edgePoint(a, b, i, n);
        else if (i == 0) v = edgePoint(a, c, j, n);
        else if (i + j == n) v = edgePoint(b, c, j, n);
        else v = lerpVertex(lerpVertex(a, b, static_cast<float>(i) / static_cast<float>(n)),
                            lerpVertex(c, b, static_cast<float>(i) / static_cast<float>(n)),
                            static_cast<float>(j) / static_cast<float>(n - i));
        grid[at(i, j)] = static_cast<uint32_t>(vertices.size());
        vertices.push_back(v);
      }
    }
    for (int i = 0; i < n; ++i) {
      for (int j = 0; i + j < n; ++j) {
        indices.insert(indices.end(), {grid[at(i, j)], grid[at(i + 1, j)], grid[at(i, j + 1)]});
        // The inverted triangle beside an upright one, absent at the end of a row: n = 2 gives
        // three upright and one inverted. Its corner order keeps the parent's winding.
        if (i + j < n - 1) indices.insert(indices.end(), {grid[at(i + 1, j)], grid[at(i + 1, j + 1)], grid[at(i, j + 1)]});
      }
    }
  }
}

}  // namespace engine
