#pragma once
// The renderer's mirror of the enabled MeshRenderers, kept between frames so that a frame only
// touches what changed:
//   - instance groups: opaque dynamic renderers by (mesh, detail, layer), one slot each holding
//     its model matrix and colours; a slot is rewritten only when its object's poseVersion or
//     its colours changed, and stamped with a change number so backends upload only newer
//     slots. A round part draws coarse while it is small in every camera that shows it;
//   - static batches: opaque static renderers merged per (root, layer, lit/unlit) into one mesh
//     in world space with their colours baked into the vertices;
//   - the transparent renderers (sorted per camera at planning time);
//   - shadow casters with their blob, recomputed when they move.
// MeshRenderer adds itself on enable and leaves on disable; sync() runs once per frame before
// planning. There is one render scene per process, serving the running world. No GL here.
#include <cstdint>
#include <span>
#include <vector>

#include "engine/math/types.h"
#include "engine/render/blob_shadow.h"
#include "engine/render/mesh_data.h"
#include "engine/render/primitive_mesh.h"

namespace engine {

class MeshRenderer;
class SceneObject;

// Per-instance data of instanced meshes, as the GL backend reads it (96 bytes).
struct InstanceData {
  Mat4 model{1.0f};
  Color color;
  Color emission{0, 0, 0, 0};  // rgb added after lighting; a = 1 for unlit
};

struct InstanceGroup {
  MeshKind mesh = MeshKind::Box;
  MeshDetail detail = MeshDetail::Full;
  int layer = 0;
  std::vector<InstanceData> data;
  std::vector<MeshRenderer*> members;
  std::vector<uint64_t> changed;  // per slot: the change number of its last write
  uint64_t lastChange = 0;        // the newest of them
};

struct StaticBatch {
  SceneObject* root = nullptr;
  int layer = 0;
  bool unlit = false;
  std::vector<MeshRenderer*> members;
  MeshData mesh;         // world space, colours baked
  uint64_t version = 0;  // change number of the last rebuild
  bool dirty = true;
  bool splitForViews = false;  // its faces were split for the views of its rebuild
};

struct ShadowCaster {
  MeshRenderer* renderer = nullptr;
  uint32_t poseVersion = 0;
  ShadowInstance shadow;
};

// Where a camera looks from, for choosing details: its position, the pixels one radian spans
// in its picture (height over vertical field of view) and the layers it draws.
struct DetailView {
  Vec3 position{0.0f};
  float pixelsPerRadian = 600.0f;
  int cullingMask = -1;
};

// A round part draws coarse once its bounding radius is below this many pixels in every view,
// and full again above the second figure (the gap keeps a part at the edge from flickering).
inline constexpr float kCoarseBelowPixels = 12.0f;
inline constexpr float kFullAbovePixels = 15.0f;

class RenderScene {
 public:
  enum Pass { None = 0, Instanced, Static, Transparent };

  // Light is computed at vertices, so the faces of lit static parts are split into triangles
  // no longer than kMaxLitEdge (metres) for a flash beside them to light a round patch. Faces
  // longer than kLargestSplit (floors, berms) stay whole: light pools light the ground (see
  // FramePlanner), and splitting them would cost more triangles than the rest of a battle.
  // Further away a piece may be as long as spans kLitEdgeAngle (radians) from the nearest view
  // that shows the batch: the patch a flash lights there is small on the screen, and the
  // triangles saved (half of a battlefield's) cost a software rasteriser more than their pixels.
  static constexpr float kMaxLitEdge = 1.5f;
  static constexpr float kLargestSplit = 8.0f;
  static constexpr float kLitEdgeAngle = 0.09f;

  static RenderScene& instance();

  void add(MeshRenderer& r);
  void remove(MeshRenderer& r);
  // Re-reads every renderer: moves the ones whose mesh, blend, layer, static flag or detail
  // (seen from `views`) changed, rewrites moved or recoloured instances, rebuilds touched
  // static batches and blobs. Without views every part draws in full detail.
  void sync(std::span<const DetailView> views = {});

  const std::vector<InstanceGroup>& groups() const { return groups_; }
  const std::vector<StaticBatch>& staticBatches() const { return batches_; }
  const std::vector<MeshRenderer*>& transparent() const { return transparent_; }
  const std::vector<ShadowCaster>& casters() const { return casters_; }
  size_t rendererCount() const { return all_.size(); }

  // The pass a renderer is drawn in with its current fields (None for an unknown mesh).
  static Pass passFor(const MeshRenderer& r);
  // The mesh a placed renderer draws, as resolved at the last sync.
  static MeshKind meshOf(const MeshRenderer& r);

 private:
  void place(MeshRenderer& r);
  void updateBounds(MeshRenderer& r);
  MeshDetail detailFor(const MeshRenderer& r) const;
  void unplace(MeshRenderer& r);
  void writeInstance(MeshRenderer& r);
  void updateCaster(ShadowCaster& c);
  void rebuild(StaticBatch& b);
  float litEdgeFor(const StaticBatch& b, size_t firstVertex) const;
  void dropEmptyBatches();
  bool needsReplace(MeshRenderer& r) const;

  std::vector<MeshRenderer*> all_;
  std::vector<InstanceGroup> groups_;
  std::vector<StaticBatch> batches_;
  std::vector<MeshRenderer*> transparent_;
  std::vector<ShadowCaster> casters_;
  std::vector<DetailView> views_;
  uint64_t changeCounter_ = 0;
  bool batchesDirty_ = false;
  bool unviewedBatches_ = false;  // a batch was built while no camera looked
};

}  // namespace engine
