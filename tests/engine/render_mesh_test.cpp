// Procedural primitives: sizes as documented, unit normals, closed solids whose faces all turn
// outward, and static-batch merging that keeps normals and winding under a transform.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <map>
#include <string>
#include <tuple>

#include <glm/gtc/matrix_transform.hpp>

#include "engine/render/primitive_mesh.h"

namespace engine {
namespace {

struct Shape {
  MeshKind kind;
  Vec3 boundsMin, boundsMax;
  bool closed;     // a solid: every edge shared by two faces, in opposite directions
  Vec3 flatNormal;  // for open flat shapes, the way they face
};

const Shape kShapes[] = {
    {MeshKind::Box, Vec3(-0.5f), Vec3(0.5f), true, {}},
    {MeshKind::Sphere, Vec3(-0.5f), Vec3(0.5f), true, {}},
    {MeshKind::Cylinder, {-0.5f, -1, -0.5f}, {0.5f, 1, 0.5f}, true, {}},
    {MeshKind::Capsule, {-0.5f, -1, -0.5f}, {0.5f, 1, 0.5f}, true, {}},
    {MeshKind::Cone, Vec3(-0.5f), Vec3(0.5f), true, {}},
    {MeshKind::Plane, {-5, 0, -5}, {5, 0, 5}, false, {0, 1, 0}},
    {MeshKind::Quad, {-0.5f, -0.5f, 0}, {0.5f, 0.5f, 0}, false, {0, 0, -1}},
};

Vec3 corner(const MeshData& m, size_t triangle, int k) { return m.vertices[m.indices[triangle * 3 + k]].position; }

// Positions welded to a grid, so seams and hard edges (duplicated corners) count as one point.
using Point = std::tuple<long, long, long>;
Point weld(const Vec3& p) {
  return {std::lround(p.x * 1e4f), std::lround(p.y * 1e4f), std::lround(p.z * 1e4f)};
}

// Each directed edge of a closed, consistently wound surface appears once, and so does its
// reverse. Returns the first edge that breaks that, or an empty string.
std::string openOrFlippedEdge(const MeshData& m) {
  std::map<std::pair<Point, Point>, int> directed;
  for (size_t t = 0; t < m.indices.size() / 3; ++t) {
    for (int k = 0; k < 3; ++k) ++directed[{weld(corner(m, t, k)), weld(corner(m, t, (k + 1) % 3))}];
  }
  for (const auto& [edge, count] : directed) {
    auto reverse = directed.find({edge.second, edge.first});
    if (count != 1 || reverse == directed.end() || reverse->second != 1) {
      return "edge used " + std::to_string(count) + " times, its reverse " +
             std::to_string(reverse == directed.end() ? 0 : reverse->second);
    }
  }
  return "";
}

TEST(PrimitiveMesh, ShapesHaveTheirDocumentedSizeUnitNormalsAndOutwardFaces) {
  for (const Shape& s : kShapes) {
    for (const MeshDetail detail : {MeshDetail::Full, MeshDetail::Coarse}) {
      const MeshData& m = primitiveMesh(s.kind, detail);
      SCOPED_TRACE(std::string(meshKindName(s.kind)) + (detail == MeshDetail::Coarse ? " coarse" : ""));
      ASSERT_FALSE(m.indices.empty());
      ASSERT_EQ(m.indices.size() % 3, 0u);
      for (uint32_t i : m.indices) ASSERT_LT(i, m.vertices.size());
      EXPECT_NEAR(glm::length(m.boundsMin - s.boundsMin), 0.0f, 1e-5f);
      EXPECT_NEAR(glm::length(m.boundsMax - s.boundsMax), 0.0f, 1e-5f);
      const Vec3 center = (m.boundsMin + m.boundsMax) * 0.5f;
      for (const MeshVertex& v : m.vertices) ASSERT_NEAR(glm::length(v.normal), 1.0f, 1e-4f);
      for (size_t t = 0; t < m.indices.size() / 3; ++t) {
        const Vec3 a = corner(m, t, 0), b = corner(m, t, 1), c = corner(m, t, 2);
        const Vec3 face = glm::cross(b - a, c - a);
        ASSERT_GT(glm::length(face), 1e-7f) << "degenerate triangle " << t;
        // Every shape is convex, so an outward face points away from the middle.
        if (s.closed) {
          ASSERT_GT(glm::dot(face, (a + b + c) / 3.0f - center), 0.0f) << "triangle " << t;
        } else {
          ASSERT_GT(glm::dot(glm::normalize(face), s.flatNormal), 0.999f) << "triangle " << t;
        }
        const Vec3 n = m.vertices[m.indices[t * 3]].normal;
        ASSERT_GT(glm::dot(face, n), 0.0f) << "normal and winding disagree, triangle " << t;
      }
      if (s.closed) {
        EXPECT_EQ(openOrFlippedEdge(m), "");
      }
      if (detail == MeshDetail::Coarse && hasCoarseDetail(s.kind)) {
        EXPECT_LT(m.triangleCount(), primitiveMesh(s.kind).triangleCount());
      }
    }
  }
}

TEST(PrimitiveMesh, BoxHasFlatFacesOfFourCorners) {
  const MeshData& box = primitiveMesh(MeshKind::Box);
  EXPECT_EQ(box.vertices.size(), 24u);
  EXPECT_EQ(box.indices.size(), 36u);
  for (const MeshVertex& v : box.vertices) {
    // A flat face's normal is one axis, and the corner lies on that face.
    EXPECT_NEAR(std::abs(v.normal.x) + std::abs(v.normal.y) + std::abs(v.normal.z), 1.0f, 1e-6f);
    EXPECT_NEAR(glm::dot(v.position, v.normal), 0.5f, 1e-6f);
  }
}

TEST(PrimitiveMesh, MoundRisesFromAFootOnTheFloorWithEveryFaceTurnedUp) {
  for (const MeshDetail detail : {MeshDetail::Full, MeshDetail::Coarse}) {
    const MeshData& m = primitiveMesh(MeshKind::Mound, detail);
    SCOPED_TRACE(detail == MeshDetail::Coarse ? "coarse" : "full");
    EXPECT_NEAR(glm::length(m.boundsMin - Vec3(-0.5f)), 0.0f, 1e-5f);
    EXPECT_NEAR(glm::length(m.boundsMax - Vec3(0.5f)), 0.0f, 1e-5f);
    int footPoints = 0;
    for (const MeshVertex& v : m.vertices) {
      ASSERT_NEAR(glm::length(v.normal), 1.0f, 1e-4f);
      const float r = glm::length(Vec2(v.position.x, v.position.z));
      // Level with the floor at the foot and on top: no seam where it meets the ground.
      if (r > 0.499f) {
        ++footPoints;
        EXPECT_NEAR(v.position.y, -0.5f, 1e-5f);
        EXPECT_GT(v.normal.y, 0.999f);
      }
      if (r < 1e-6f) {
        EXPECT_GT(v.normal.y, 0.999f);
      }
    }
    EXPECT_GT(footPoints, 0);
    for (size_t t = 0; t < m.indices.size() / 3; ++t) {
      const Vec3 a = corner(m, t, 0), b = corner(m, t, 1), c = corner(m, t, 2);
      const Vec3 face = glm::cross(b - a, c - a);
      ASSERT_GT(glm::length(face), 1e-7f) << "degenerate triangle " << t;
      ASSERT_GT(face.y, 0.0f) << "triangle " << t << " faces down";
      // Outward from the axis on the slopes, as its normals say.
      ASSERT_GT(glm::dot(face, m.vertices[m.indices[t * 3]].normal), 0.0f) << "triangle " << t;
    }
  }
  EXPECT_LT(primitiveMesh(MeshKind::Mound, MeshDetail::Coarse).triangleCount(),
            primitiveMesh(MeshKind::Mound).triangleCount());
}

TEST(PrimitiveMesh, NamesRoundTripAndUnknownNamesAreRefused) {
  for (int i = 0; i < kMeshKindCount; ++i) {
    const auto kind = static_cast<MeshKind>(i);
    EXPECT_EQ(meshKindFromName(meshKindName(kind)), kind);
  }
  for (const char* bad : {"", "Box", "cube", "spheres"}) EXPECT_FALSE(meshKindFromName(bad)) << bad;
}

TEST(MeshData, SubdivideSplitsMidSizedFacesIntoAWatertightGridAndLeavesFloorsWhole) {
  const MeshData& box = primitiveMesh(MeshKind::Box);
  MeshData m;
  m.append(box, glm::scale(Mat4(1.0f), Vec3(4, 1, 1)), Color{1, 1, 1, 1});      // a 4 m wall
  m.append(box, glm::scale(Mat4(1.0f), Vec3(100, 1, 100)), Color{1, 1, 1, 1});  // a floor
  m.subdivide(0, 1.5f, 8.0f);
  // The wall's 4 x 1 faces (diagonal 4.12 m) split 3 x 3 per half, its 1 x 1 ends stay whole,
  // and so does the floor.
  ASSERT_EQ(m.triangleCount(), 4 * 18 + 2 * 2 + 12);
  float area = 0.0f;
  std::map<std::pair<std::tuple<float, float, float>, std::tuple<float, float, float>>, int> topEdges;
  for (size_t t = 0; t < 76 * 3; t += 3) {
    const MeshVertex& v0 = m.vertices[m.indices[t]];
    const Vec3 a = v0.position, b = m.vertices[m.indices[t + 1]].position, c = m.vertices[m.indices[t + 2]].position;
    area += 0.5f * glm::length(glm::cross(b - a, c - a));
    EXPECT_LE(std::max({glm::distance(a, b), glm::distance(b, c), glm::distance(c, a)}), 1.5f);
    EXPECT_GT(glm::dot(glm::cross(b - a, c - a), v0.normal), 0.0f) << "faces keep their side";
    if (v0.normal.y < 0.99f) continue;
    for (auto [p, q] : {std::pair{a, b}, std::pair{b, c}, std::pair{c, a}}) {
      auto key = [](const Vec3& v) { return std::tuple{v.x, v.y, v.z}; };
      ++topEdges[std::minmax(key(p), key(q))];
    }
  }
  EXPECT_NEAR(area, 4 * 4.0f + 2 * 1.0f, 1e-3f) << "the wall's surface is unchanged";
  // Inside the top face every edge is shared by two triangles, the two halves' along the
  // diagonal too (their points are made from the diagonal's ends in one order): only the
  // face's rim, 10 m, belongs to one triangle.
  float rim = 0.0f;
  for (const auto& [edge, count] : topEdges) {
    if (count == 1) {
      auto [p, q] = edge;
      rim += glm::distance(Vec3(std::get<0>(p), std::get<1>(p), std::get<2>(p)),
                           Vec3(std::get<0>(q), std::get<1>(q), std::get<2>(q)));
    }
  }
  EXPECT_NEAR(rim, 10.0f, 1e-4f);
}

TEST(MeshData, AppendTransformsPositionsNormalsAndKeepsFacesOutwardWhenMirrored) {
  const MeshData& box = primitiveMesh(MeshKind::Box);
  struct Case {
    const char* name;
    Mat4 model;
  };
  const Case cases[] = {
      {"moved, turned and stretched", glm::scale(glm::rotate(glm::translate(Mat4(1), Vec3(3, 1, -2)), 0.7f, Vec3(0, 1, 0)),
                                                 Vec3(2, 1, 0.5f))},
      {"mirrored in x", glm::scale(glm::translate(Mat4(1), Vec3(-4, 0, 0)), Vec3(-1, 1, 1))},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    MeshData merged;
    merged.append(box, Mat4(1.0f), Color{1, 1, 1, 1});
    merged.append(box, c.model, Color{0.5f, 0.25f, 1, 1});
    merged.computeBounds();
    ASSERT_EQ(merged.vertices.size(), 48u);
    ASSERT_EQ(merged.indices.size(), 72u);
    const Vec3 center = Vec3(c.model * Vec4(0, 0, 0, 1));
    for (size_t t = 12; t < 24; ++t) {
      const Vec3 a = corner(merged, t, 0), b = corner(merged, t, 1), cc = corner(merged, t, 2);
      const Vec3 face = glm::cross(b - a, cc - a);
      EXPECT_GT(glm::dot(face, (a + b + cc) / 3.0f - center), 0.0f) << "triangle " << t;
      EXPECT_GT(glm::dot(glm::normalize(face), merged.vertices[merged.indices[t * 3]].normal), 0.999f);
    }
    const Rgba8 tinted{128, 64, 255, 255};
    EXPECT_EQ(merged.vertices[30].color, tinted);
  }
}

}  // namespace
}  // namespace engine
