#pragma once
// The procedural primitives models are built from, each made once and shared.
//
// Sizes (metres, before the object's scale), all centred on the origin:
//   box       1 x 1 x 1, flat faces (24 corners, 36 indices)
//   sphere    diameter 1, smooth
//   cylinder  diameter 1, height 2 along Y, smooth side, flat caps
//   capsule   diameter 1, height 2 along Y (a cylinder of height 1 with hemispherical ends)
//   cone      base diameter 1 at y = -0.5, apex at y = +0.5, flat base
//   plane     10 x 10 in XZ, facing +Y (a floor), in a grid of 10 x 10 quads
//   quad      1 x 1 in XY, facing -Z (toward a camera that looks along +Z)
//   mound     base diameter 1 at y = -0.5, top at y = +0.5, a smooth bump with no base (relief
//             standing on a floor: its foot meets the floor level, so it needs no underside)
// Vertex colours are white: a renderer's colour tints them. Round shapes also come in a coarse
// detail (8 segments, 2 rings per hemisphere) for parts that are small on screen; the others
// have one detail.
#include <optional>
#include <string_view>

#include "engine/render/mesh_data.h"

namespace engine {

enum class MeshKind : uint8_t { Box, Sphere, Cylinder, Capsule, Cone, Plane, Quad, Mound };
inline constexpr int kMeshKindCount = 8;

enum class MeshDetail : uint8_t { Full, Coarse };

// Whether the coarse detail differs from the full one.
bool hasCoarseDetail(MeshKind kind);

// "box", "sphere", "cylinder", "capsule", "cone", "plane", "quad", "mound"; nullopt for anything else.
std::optional<MeshKind> meshKindFromName(std::string_view name);
const char* meshKindName(MeshKind kind);

// A new copy of the primitive.
MeshData buildPrimitive(MeshKind kind, MeshDetail detail = MeshDetail::Full);
// The shared primitive, built on first use; it lives for the whole program.
const MeshData& primitiveMesh(MeshKind kind, MeshDetail detail = MeshDetail::Full);

}  // namespace engine
