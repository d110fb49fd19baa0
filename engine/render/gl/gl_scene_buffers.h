#pragma once
// GL backend: the GPU copies of what the GL renderer draws from. The render scene's instance
// groups are uploaded only in the slots changed since their last upload, and static batches
// when they were rebuilt; a frame plan's streams (transparent instances, blob shadows,
// particle corners) are uploaded once per frame for all cameras, into buffers that grow to the
// largest frame seen and are rewritten in place after that. Needs a current GL context; the
// buffers serve one context only.
#include <cstdint>
#include <vector>

#include "engine/render/frame_plan.h"
#include "engine/render/gl/gl_api.h"
#include "engine/render/gl/gl_meshes.h"
#include "engine/render/render_scene.h"

namespace engine::gl {

// A buffer that grows to fit and is otherwise rewritten in place.
struct StreamBuffer {
  GLuint id = 0;
  size_t capacity = 0;  // bytes
  void upload(GLenum target, const void* data, size_t bytes);
  void release();
};

class SceneBuffers {
 public:
  SceneBuffers() = default;
  SceneBuffers(const SceneBuffers&) = delete;
  SceneBuffers& operator=(const SceneBuffers&) = delete;
  ~SceneBuffers();

  // Makes the vertex arrays blob shadows and particles draw through.
  void init();
  void uploadScene(const RenderScene& scene);
  void uploadStreams(const FramePlan& plan);

  GLuint groupBuffer(int group) const { return groups_[static_cast<size_t>(group)].buffer; }
  const GpuMesh& batch(int index) const { return batches_[static_cast<size_t>(index)].mesh; }
  GLuint transparentInstances() const { return transparent_.id; }
  // Binds the shadow vertex array, its per-shadow attributes starting at shadow `first`.
  void bindShadows(int first) const;
  // Binds the particle vertex array (its index buffer holds six indices per quad).
  void bindParticles() const;

 private:
  struct Group {
    GLuint buffer = 0;
    size_t capacity = 0;    // instances
    uint64_t uploaded = 0;  // change number of the newest slot on the GPU
  };
  struct Batch {
    GpuMesh mesh;
    uint64_t version = 0;
  };

  std::vector<Group> groups_;
  std::vector<Batch> batches_;
  StreamBuffer transparent_, shadows_, particles_, particleIndices_;
  size_t particleIndexQuads_ = 0;
  std::vector<uint32_t> indexScratch_;
  GLuint shadowVao_ = 0, shadowCorners_ = 0, particleVao_ = 0;
};

}  // namespace engine::gl
