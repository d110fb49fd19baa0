#include "engine/render/primitive_mesh.h"

#include <array>
#include <cmath>
#include <memory>
#include <vector>

namespace engine {
namespace {

constexpr float kPi = 3.14159265358979f;
// Round shapes: 12 segments around Y and 3 rings per hemisphere look round at phone sizes; a
// battle of 100 soldiers of 8 parts is about 52,000 triangles (16 and 4 gave 95,000 and cost
// llvmpipe 3 ms more per frame). The coarse detail is for parts a few dozen pixels tall.
struct Tessellation {
  int segments;          // around the Y axis
  int hemisphereRings;   // from the equator to a pole
};
constexpr Tessellation kFull{12, 3};
constexpr Tessellation kCoarse{8, 2};  // a multiple of 4, so the extents stay exact
constexpr int kPlaneDivisions = 10;  // a floor scaled to 200 m gets 20 m cells

constexpr std::array<const char*, kMeshKindCount> kNames = {"box",  "sphere", "cylinder", "capsule",
                                                             "cone", "plane",  "quad",     "mound"};

// Adds a triangle whose corners are ordered so that its face points where its vertex normals
// point; the generators below need not track winding by hand.
void addOutwardTriangle(MeshData& m, uint32_t a, uint32_t b, uint32_t c) {
  const MeshVertex& va = m.vertices[a];
  const MeshVertex& vb = m.vertices[b];
  const MeshVertex& vc = m.vertices[c];
  const Vec3 face = glm::cross(vb.position - va.position, vc.position - va.position);
  const bool outward = glm::dot(face, va.normal + vb.normal + vc.normal) >= 0.0f;
  m.indices.push_back(a);
  m.indices.push_back(outward ? b : c);
  m.indices.push_back(outward ? c : b);
}

// A flat rectangle with centre c, half extents along u and v, facing n = cross(u, v).
void addFace(MeshData& m, Vec3 c, Vec3 u, Vec3 v) {
  const Vec3 n = glm::normalize(glm::cross(u, v));
  const auto base = static_cast<uint32_t>(m.vertices.size());
  const Vec3 corners[4] = {c - u - v, c + u - v, c + u + v, c - u + v};
  for (const Vec3& p : corners) m.vertices.push_back(MeshVertex{p, n, {255, 255, 255, 255}});
  addOutwardTriangle(m, base, base + 1, base + 2);
  addOutwardTriangle(m, base, base + 2, base + 3);
}

// A flat rectangle like addFace, divided into n x n quads, so that lighting and fog computed
// per vertex stay smooth across a large floor.
void addGrid(MeshData& m, Vec3 c, Vec3 u, Vec3 v, int n) {
  const Vec3 normal = glm::normalize(glm::cross(u, v));
  const auto base = static_cast<uint32_t>(m.vertices.size());
  for (int j = 0; j <= n; ++j) {
    for (int i = 0; i <= n; ++i) {
      const float a = 2.0f * static_cast<float>(i) / static_cast<float>(n) - 1.0f;
      const float b = 2.0f * static_cast<float>(j) / static_cast<float>(n) - 1.0f;
      m.vertices.push_back(MeshVertex{c + u * a + v * b, normal, {255, 255, 255, 255}});
    }
  }
  const auto row = static_cast<uint32_t>(n + 1);
  for (uint32_t j = 0; j < static_cast<uint32_t>(n); ++j) {
    for (uint32_t i = 0; i < static_cast<uint32_t>(n); ++i) {
      const uint32_t a = base + j * row + i;
      addOutwardTriangle(m, a, a + 1, a + row + 1);
      addOutwardTriangle(m, a, a + row + 1, a + row);
    }
  }
}

// One point of a profile turned about the Y axis: distance from the axis, height, and the
// normal in the (radial, up) plane.
struct ProfilePoint {
  float radius;
  float y;
  float normalRadial;
  float normalY;
};

// Turns a profile (listed bottom to top) about Y. Points on the axis (radius 0) close the
// surface with one triangle per segment instead of degenerate quads.
void addRevolved(MeshData& m, const std::vector<ProfilePoint>& profile, int segments) {
  const auto base = static_cast<uint32_t>(m.vertices.size());
  const auto ring = static_cast<uint32_t>(segments + 1);  // the seam is duplicated so each ring closes
  for (const ProfilePoint& p : profile) {
    const Vec2 n = glm::normalize(Vec2(p.normalRadial, p.normalY));
    for (int s = 0; s <= segments; ++s) {
      const float a = 2.0f * kPi * static_cast<float>(s) / static_cast<float>(segments);
      const float c = std::cos(a), sn = std::sin(a);
      m.vertices.push_back(MeshVertex{{p.radius * c, p.y, p.radius * sn}, {n.x * c, n.y, n.x * sn}, {255, 255, 255, 255}});
    }
  }
  for (uint32_t k = 0; k + 1 < profile.size(); ++k) {
    for (uint32_t s = 0; s + 1 < ring; ++s) {
      const uint32_t a = base + k * ring + s, b = a + 1, c = a + ring + 1, d = a + ring;
      const bool lowPole = profile[k].radius == 0.0f, highPole = profile[k + 1].radius == 0.0f;
      if (lowPole && highPole) continue;
      if (lowPole) {
        addOutwardTriangle(m, a, c, d);
      } else if (highPole) {
        addOutwardTriangle(m, a, b, d);
      } else {
        addOutwardTriangle(m, a, b, c);
        addOutwardTriangle(m, a, c, d);
      }
    }
  }
}

// Profile points of a sphere of diameter 1 about height cy, from angle lo to hi (radians above
// the equator) in `rings` steps.
void arc(std::vector<ProfilePoint>& out, float cy, float lo, float hi, int rings) {
  for (int i = 0; i <= rings; ++i) {
    const float phi = lo + (hi - lo) * static_cast<float>(i) / static_cast<float>(rings);
    const float c = std::cos(phi), s = std::sin(phi);
    out.push_back(ProfilePoint{std::abs(c) < 1e-6f ? 0.0f : 0.5f * c, cy + 0.5f * s, c, s});
  }
}

MeshData box() {
  MeshData m;
  const Vec3 x(0.5f, 0, 0), y(0, 0.5f, 0), z(0, 0, 0.5f);
  addFace(m, x, y, z);
  addFace(m, -x, z, y);
  addFace(m, y, z, x);
  addFace(m, -y, x, z);
  addFace(m, z, x, y);
  addFace(m, -z, y, x);
  return m;
}

MeshData sphere(Tessellation t) {
  MeshData m;
  std::vector<ProfilePoint> p;
  arc(p, 0.0f, -kPi / 2, kPi / 2, 2 * t.hemisphereRings);
  addRevolved(m, p, t.segments);
  return m;
}

MeshData capsule(Tessellation t) {
  MeshData m;
  std::vector<ProfilePoint> p;
  arc(p, -0.5f, -kPi / 2, 0.0f, t.hemisphereRings);
  arc(p, 0.5f, 0.0f, kPi / 2, t.hemisphereRings);
  addRevolved(m, p, t.segments);
  return m;
}

MeshData cylinder(Tessellation t) {
  MeshData m;
  addRevolved(m, {{0.5f, -1, 1, 0}, {0.5f, 1, 1, 0}}, t.segments);
  addRevolved(m, {{0, -1, 0, -1}, {0.5f, -1, 0, -1}}, t.segments);
  addRevolved(m, {{0.5f, 1, 0, 1}, {0, 1, 0, 1}}, t.segments);
  return m;
}

MeshData cone(Tessellation t) {
  MeshData m;
  // The side's normal leans up by the slope: radius 0.5 over height 1.
  addRevolved(m, {{0.5f, -0.5f, 1, 0.5f}, {0, 0.5f, 1, 0.5f}}, t.segments);
  addRevolved(m, {{0, -0.5f, 0, -1}, {0.5f, -0.5f, 0, -1}}, t.segments);
  return m;
}

MeshData plane() {
  MeshData m;
  addGrid(m, Vec3(0.0f), Vec3(0, 0, 5), Vec3(5, 0, 0), kPlaneDivisions);
  return m;
}

MeshData quad() {
  MeshData m;
  addFace(m, Vec3(0.0f), Vec3(0, 0.5f, 0), Vec3(0.5f, 0, 0));
  return m;
}

// A bump whose height falls off as a raised cosine of the distance from its middle: flat on
// top, and level with the floor at its foot, so scaled flat and wide it reads as a dune or a
// hill rising out of the ground.
MeshData mound(Tessellation t) {
  MeshData m;
  const int rings = t.hemisphereRings + 1;
  std::vector<ProfilePoint> p;
  for (int i = rings; i >= 0; --i) {
    const float r = 0.5f * static_cast<float>(i) / static_cast<float>(rings);
    const float a = 2.0f * kPi * r;
    // y = cos(a) / 2 over the radius: the slope there is -pi sin(a).
    p.push_back(ProfilePoint{r, 0.5f * std::cos(a), kPi * std::sin(a), 1.0f});
  }
  addRevolved(m, p, t.segments);
  return m;
}

}  // namespace

std::optional<MeshKind> meshKindFromName(std::string_view name) {
  for (size_t i = 0; i < kNames.size(); ++i) {
    if (name == kNames[i]) return static_cast<MeshKind>(i);
  }
  return std::nullopt;
}

const char* meshKindName(MeshKind kind) { return kNames[static_cast<size_t>(kind)]; }

bool hasCoarseDetail(MeshKind kind) {
  return kind == MeshKind::Sphere || kind == MeshKind::Cylinder || kind == MeshKind::Capsule || kind == MeshKind::Cone ||
         kind == MeshKind::Mound;
}

MeshData buildPrimitive(MeshKind kind, MeshDetail detail) {
  const Tessellation t = detail == MeshDetail::Coarse ? kCoarse : kFull;
  MeshData m;
  switch (kind) {
    case MeshKind::Box: m = box(); break;
    case MeshKind::Sphere: m = sphere(t); break;
    case MeshKind::Cylinder: m = cylinder(t); break;
    case MeshKind::Capsule: m = capsule(t); break;
    case MeshKind::Cone: m = cone(t); break;
    case MeshKind::Plane: m = plane(); break;
    case MeshKind::Quad: m = quad(); break;
    case MeshKind::Mound: m = mound(t); break;
  }
  m.computeBounds();
  return m;
}

const MeshData& primitiveMesh(MeshKind kind, MeshDetail detail) {
  if (!hasCoarseDetail(kind)) detail = MeshDetail::Full;
  static std::array<std::array<std::unique_ptr<MeshData>, 2>, kMeshKindCount> cache;
  auto& slot = cache[static_cast<size_t>(kind)][static_cast<size_t>(detail)];
  if (!slot) slot = std::make_unique<MeshData>(buildPrimitive(kind, detail));
  return *slot;
}

}  // namespace engine
