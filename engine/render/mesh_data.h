#pragma once
// Triangle meshes on the CPU: positions, normals and RGBA8 colours, 32-bit indices.
//
// Winding: seen from the side a face's normal points to, its corners run clockwise, so that
// cross(b - a, c - a) points out of the surface in the engine's left-handed world. The GL
// backend culls with glFrontFace(GL_CW) to match.
#include <array>
#include <cstdint>
#include <vector>

#include "engine/math/types.h"

namespace engine {

using Rgba8 = std::array<uint8_t, 4>;

// Colour components clamped to 0..1 and rounded to bytes.
Rgba8 toRgba8(const Color& c);

struct MeshVertex {
  Vec3 position{0.0f};
  Vec3 normal{0.0f, 1.0f, 0.0f};
  Rgba8 color{255, 255, 255, 255};
};

struct MeshData {
  std::vector<MeshVertex> vertices;
  std::vector<uint32_t> indices;  // three per triangle
  Vec3 boundsMin{0.0f};
  Vec3 boundsMax{0.0f};

  int triangleCount() const { return static_cast<int>(indices.size() / 3); }
  // Recomputes boundsMin/boundsMax from the vertices.
  void computeBounds();
  // Appends `other` with its positions transformed by `model`, its normals by the matching
  // normal matrix and its colours multiplied by `tint` (the static batches are built this way).
  // Bounds are left as they were: call computeBounds() after the last append.
  void append(const MeshData& other, const Mat4& model, const Color& tint);
  // Splits every triangle from index `firstIndex` on whose longest edge exceeds `maxEdge`, but
  // not `largest` (metres, in the mesh's space), into a grid of n x n smaller ones, so that
  // light computed at vertices (a muzzle flash on a sandbag) falls off round instead of lighting
  // the whole face. A point on an edge is computed from the edge's ends in one fixed order, so
  // the two halves of a quad meet exactly.
  void subdivide(size_t firstIndex, float maxEdge, float largest);
};

}  // namespace engine
