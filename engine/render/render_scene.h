#pragma once
// The renderer's mirror of the enabled MeshRenderers, kept between frames so that a frame only
// touches what changed:
//   - instance groups: opaque dynamic renderers by (mesh, layer), one slot each holding its
//     model matrix and colours; a slot is rewritten only when its object's poseVersion or its
//     colours changed, and stamped with a change number so backends upload only newer slots;
//   - static batches: opaque static renderers merged per (root, layer, lit/unlit) into one mesh
//     in world space with their colours baked into the vertices;
//   - the transparent renderers (sorted per camera at planning time);
//   - shadow casters with their blob, recomputed when they move.
// MeshRenderer adds itself on enable and leaves on disable; sync() runs once per frame before
// planning. There is one render scene per process, serving the running world. No GL here.
#include <cstdint>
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
};

struct ShadowCaster {
  MeshRenderer* renderer = nullptr;
  uint32_t poseVersion = 0;
  ShadowInstance shadow;
};

class RenderScene {
 public:
  enum Pass { None = 0, Instanced, Static, Transparent };

  static RenderScene& instance();

  void add(MeshRenderer& r);
  void remove(MeshRenderer& r);
  // Re-reads every renderer: moves the ones whose mesh, blend, layer or static flag changed,
  // rewrites moved or recoloured instances, rebuilds touched static batches and blobs.
  void sync();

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
  void unplace(MeshRenderer& r);
  void writeInstance(MeshRenderer& r);
  void updateCaster(ShadowCaster& c);
  void rebuild(StaticBatch& b);
  void dropEmptyBatches();
  bool needsReplace(MeshRenderer& r) const;

  std::vector<MeshRenderer*> all_;
  std::vector<InstanceGroup> groups_;
  std::vector<StaticBatch> batches_;
  std::vector<MeshRenderer*> transparent_;
  std::vector<ShadowCaster> casters_;
  uint64_t changeCounter_ = 0;
  bool batchesDirty_ = false;
};

}  // namespace engine
