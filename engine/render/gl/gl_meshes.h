#pragma once
// GL backend: meshes on the GPU for the GL renderer. Each primitive kind gets one vertex array
// (made once, shared by every renderer of that kind) whose instance attributes (3-8) are
// pointed at an instance buffer before each draw; static batches get their own vertex array
// without instance arrays (the constant attribute values stand in). Needs a current GL
// context; cannot share arrays between contexts.
#include <array>
#include <cstdint>

#include "engine/render/gl/gl_api.h"
#include "engine/render/mesh_data.h"
#include "engine/render/primitive_mesh.h"

namespace engine::gl {

struct GpuMesh {
  GLuint vao = 0, vbo = 0, ibo = 0;
  GLsizei indexCount = 0;
  // Replaces the mesh's contents (creating the buffers on first use).
  void upload(const MeshData& mesh, bool instanced);
  void release();
};

// Points the instance attributes of the bound vertex array at InstanceData records starting
// `byteOffset` into `buffer`.
void pointInstances(GLuint buffer, size_t byteOffset);
// The instance attribute values static batches draw with: identity model, white, lit or unlit.
void setStaticInstance(bool unlit);

class MeshLibrary {
 public:
  MeshLibrary() = default;
  MeshLibrary(const MeshLibrary&) = delete;
  MeshLibrary& operator=(const MeshLibrary&) = delete;
  ~MeshLibrary();
  const GpuMesh& get(MeshKind kind, MeshDetail detail);

 private:
  std::array<std::array<GpuMesh, 2>, kMeshKindCount> meshes_{};
};

}  // namespace engine::gl
