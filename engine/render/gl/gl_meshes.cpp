/*
 * Uploads meshes into GL vertex arrays and supplies the per-instance attributes they are drawn
 * with. Attributes 0 to 2 come from the mesh's own vertex buffer; 3 to 8 come from an instance
 * buffer, set by pointInstances once the vertex array is bound, or from the constants of
 * setStaticInstance. MeshLibrary uploads a primitive when it is first asked for and keeps it until
 * its destructor, which needs the context current.
 */
#include "engine/render/gl/gl_meshes.h"

#include <cstddef>

#include "engine/render/render_scene.h"

namespace engine::gl {
namespace {

const void* offset(size_t bytes) { return reinterpret_cast<const void*>(bytes); }

}  // namespace

void GpuMesh::upload(const MeshData& mesh, bool instanced) {
  if (!vao) {
    glGenVertexArrays(1, &vao);
    glGenBuffers(1, &vbo);
    glGenBuffers(1, &ibo);
    glBindVertexArray(vao);
    glBindBuffer(GL_ARRAY_BUFFER, vbo);
    glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, ibo);
    constexpr GLsizei stride = sizeof(MeshVertex);
    glEnableVertexAttribArray(0);
    glVertexAttribPointer(0, 3, GL_FLOAT, GL_FALSE, stride, offset(offsetof(MeshVertex, position)));
    glEnableVertexAttribArray(1);
    glVertexAttribPointer(1, 3, GL_FLOAT, GL_FALSE, stride, offset(offsetof(MeshVertex, normal)));
    glEnableVertexAttribArray(2);
    glVertexAttribPointer(2, 4, GL_UNSIGNED_BYTE, GL_TRUE, stride, offset(offsetof(MeshVertex, color)));
    // Arrays 3 to 8 step once per instance and have no pointers yet, so pointInstances must run
    // before a draw. Without `instanced` they stay disabled and GL reads the constant values.
    if (instanced) {
      for (GLuint a = 3; a <= 8; ++a) {
        glEnableVertexAttribArray(a);
        glVertexAttribDivisor(a, 1);
      }
    }
  } else {
    // The vertex array remembers its index buffer but not the GL_ARRAY_BUFFER binding, so vbo is
    // bound again.
    glBindVertexArray(vao);
    glBindBuffer(GL_ARRAY_BUFFER, vbo);
  }
  glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(mesh.vertices.size() * sizeof(MeshVertex)),
               mesh.vertices.data(), GL_STATIC_DRAW);
  glBufferData(GL_ELEMENT_ARRAY_BUFFER, static_cast<GLsizeiptr>(mesh.indices.size() * sizeof(uint32_t)),
               mesh.indices.data(), GL_STATIC_DRAW);
  indexCount = static_cast<GLsizei>(mesh.indices.size());
  glBindVertexArray(0);
}

void GpuMesh::release() {
  if (vao) glDeleteVertexArrays(1, &vao);
  if (vbo) glDeleteBuffers(1, &vbo);
  if (ibo) glDeleteBuffers(1, &ibo);
  *this = GpuMesh{};
}

void pointInstances(GLuint buffer, size_t byteOffset) {
  constexpr GLsizei stride = sizeof(InstanceData);
  static_assert(sizeof(InstanceData) == 96, "instance attributes assume 16 + 4 + 4 floats");
  glBindBuffer(GL_ARRAY_BUFFER, buffer);
  // A matrix takes four attributes, one per 16-byte column: column 2 is attribute 5 at byteOffset
  // + 32.
  for (GLuint column = 0; column < 4; ++column) {
    glVertexAttribPointer(3 + column, 4, GL_FLOAT, GL_FALSE, stride, offset(byteOffset + 16 * column));
  }
  glVertexAttribPointer(7, 4, GL_FLOAT, GL_FALSE, stride, offset(byteOffset + offsetof(InstanceData, color)));
  glVertexAttribPointer(8, 4, GL_FLOAT, GL_FALSE, stride, offset(byteOffset + offsetof(InstanceData, emission)));
}

void setStaticInstance(bool unlit) {
  glVertexAttrib4f(3, 1, 0, 0, 0);
  glVertexAttrib4f(4, 0, 1, 0, 0);
  glVertexAttrib4f(5, 0, 0, 1, 0);
  glVertexAttrib4f(6, 0, 0, 0, 1);
  glVertexAttrib4f(7, 1, 1, 1, 1);
  glVertexAttrib4f(8, 0, 0, 0, unlit ? 1.0f : 0.0f);
}

MeshLibrary::~MeshLibrary() {
  for (auto& details : meshes_) {
    for (GpuMesh& m : details) m.release();
  }
}

const GpuMesh& MeshLibrary::get(MeshKind kind, MeshDetail detail) {
  // Kinds without a coarse form share the full slot, so the same mesh is not uploaded twice.
  if (!hasCoarseDetail(kind)) detail = MeshDetail::Full;
  GpuMesh& m = meshes_[static_cast<size_t>(kind)][static_cast<size_t>(detail)];
  if (!m.vao) m.upload(primitiveMesh(kind, detail), true);
  return m;
}

}  // namespace engine::gl
