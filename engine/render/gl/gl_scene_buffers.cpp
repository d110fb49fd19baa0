/*
 * Copies render data from CPU memory into GL buffers and points vertex attributes at them. Scene
 * groups and static batches persist between calls, so uploadScene compares change numbers and
 * versions to find what is stale, while uploadStreams rewrites its three streams on each call.
 * init must run first, because uploadStreams attaches the particle indices to a vertex array made
 * there. The bind methods come after uploadStreams, since a stream's buffer has no id until its
 * first upload.
 */
#include "engine/render/gl/gl_scene_buffers.h"

#include <algorithm>
#include <cstddef>

namespace engine::gl {
namespace {

const void* offset(size_t bytes) { return reinterpret_cast<const void*>(bytes); }

}  // namespace

void StreamBuffer::upload(GLenum target, const void* data, size_t bytes) {
  if (!id) glGenBuffers(1, &id);
  glBindBuffer(target, id);
  if (bytes > capacity) {
    // At least doubling keeps reallocations rare: with 1000 bytes held, a request for 1200
    // allocates 2000 and one for 5000 allocates 5000. The id stays the same, so a vertex array
    // that refers to the buffer stays valid.
    capacity = std::max(bytes, capacity * 2);
    glBufferData(target, static_cast<GLsizeiptr>(capacity), nullptr, GL_DYNAMIC_DRAW);
  }
  if (bytes) glBufferSubData(target, 0, static_cast<GLsizeiptr>(bytes), data);
}

void StreamBuffer::release() {
  if (id) glDeleteBuffers(1, &id);
  id = 0;
  capacity = 0;
}

SceneBuffers::~SceneBuffers() {
  // Deleting id 0 is a no-op in GL, so groups that never held an instance need no check.
  for (Group& g : groups_) glDeleteBuffers(1, &g.buffer);
  for (Batch& b : batches_) b.mesh.release();
  for (StreamBuffer* s : {&transparent_, &shadows_, &particles_, &particleIndices_}) s->release();
  const GLuint arrays[] = {shadowVao_, particleVao_};
  glDeleteVertexArrays(2, arrays);
  glDeleteBuffers(1, &shadowCorners_);
}

void SceneBuffers::init() {
  // Blob shadows and light pools: an octagon round the unit disc (as a strip) plus per-shadow
  // attributes 3 and 4. It covers 17% fewer pixels than the square, all of them outside the disc.
  constexpr float a = 0.41421357f;  // tan(22.5 degrees): the octagon's corners
  // The corners zigzag between opposite sides, so eight vertices make six strip triangles.
  const float corners[] = {a, -1, 1, -a, -a, -1, 1, a, -1, -a, a, 1, -1, a, -a, 1};
  glGenVertexArrays(1, &shadowVao_);
  glGenBuffers(1, &shadowCorners_);
  glBindVertexArray(shadowVao_);
  glBindBuffer(GL_ARRAY_BUFFER, shadowCorners_);
  glBufferData(GL_ARRAY_BUFFER, sizeof corners, corners, GL_STATIC_DRAW);
  glEnableVertexAttribArray(0);
  glVertexAttribPointer(0, 2, GL_FLOAT, GL_FALSE, 0, nullptr);
  for (GLuint a : {3u, 4u}) {
    glEnableVertexAttribArray(a);
    // Advances once per instance rather than per vertex; bindShadows supplies the pointers.
    glVertexAttribDivisor(a, 1);
  }
  glGenVertexArrays(1, &particleVao_);
  glBindVertexArray(particleVao_);
  for (GLuint a = 0; a < 3; ++a) glEnableVertexAttribArray(a);
  glBindVertexArray(0);
}

void SceneBuffers::uploadScene(const RenderScene& scene) {
  const auto& groups = scene.groups();
  if (groups_.size() < groups.size()) groups_.resize(groups.size());
  for (size_t i = 0; i < groups.size(); ++i) {
    const InstanceGroup& g = groups[i];
    Group& gpu = groups_[i];
    const size_t n = g.data.size();
    if (n > gpu.capacity) {
      // Counted in instances: 10 allocate 64, and growing from 64 to 65 allocates 128.
      // Reallocation discards the old contents, so the whole group is sent and the slot scan
      // skipped.
      gpu.capacity = std::max<size_t>({n, gpu.capacity * 2, 64});
      if (!gpu.buffer) glGenBuffers(1, &gpu.buffer);
      glBindBuffer(GL_ARRAY_BUFFER, gpu.buffer);
      glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(gpu.capacity * sizeof(InstanceData)), nullptr,
                   GL_DYNAMIC_DRAW);
      glBufferSubData(GL_ARRAY_BUFFER, 0, static_cast<GLsizeiptr>(n * sizeof(InstanceData)), g.data.data());
      gpu.uploaded = g.lastChange;
      continue;
    }
    if (g.lastChange <= gpu.uploaded || n == 0) continue;
    // One upload spanning the slots written since the last one.
    size_t lo = n, hi = 0;
    // Finds the half-open range [lo, hi) of stale slots. If only slots 2 and 7 changed, it is [2,
    // 8): six instances go up in one call, unchanged ones included.
    for (size_t s = 0; s < n; ++s) {
      if (g.changed[s] > gpu.uploaded) {
        lo = std::min(lo, s);
        hi = s + 1;
      }
    }
    if (lo < hi) {
      glBindBuffer(GL_ARRAY_BUFFER, gpu.buffer);
      glBufferSubData(GL_ARRAY_BUFFER, static_cast<GLintptr>(lo * sizeof(InstanceData)),
                      static_cast<GLsizeiptr>((hi - lo) * sizeof(InstanceData)), g.data.data() + lo);
    }
    gpu.uploaded = g.lastChange;
  }

  const auto& batches = scene.staticBatches();
  while (batches_.size() > batches.size()) {
    batches_.back().mesh.release();
    batches_.pop_back();
  }
  if (batches_.size() < batches.size()) batches_.resize(batches.size());
  for (size_t i = 0; i < batches.size(); ++i) {
    // A new entry starts at version 0, so a batch needs a nonzero version to get its first upload.
    if (batches_[i].version == batches[i].version) continue;
    batches_[i].mesh.upload(batches[i].mesh, false);
    batches_[i].version = batches[i].version;
  }
}

void SceneBuffers::uploadStreams(const FramePlan& plan) {
  transparent_.upload(GL_ARRAY_BUFFER, plan.instances.data(), plan.instances.size() * sizeof(InstanceData));
  shadows_.upload(GL_ARRAY_BUFFER, plan.shadows.data(), plan.shadows.size() * sizeof(ShadowInstance));
  particles_.upload(GL_ARRAY_BUFFER, plan.particleVertices.data(), plan.particleVertices.size() * sizeof(ParticleVertex));
  const size_t quads = plan.particleVertices.size() / kParticleCorners;
  // The indices depend only on the quad count, not on the particles.
  if (quads <= particleIndexQuads_) return;
  // Grows with the largest particle count seen, so steady frames skip this.
  particleIndexQuads_ = std::max<size_t>({quads, particleIndexQuads_ * 2, 1024});
  indexScratch_.resize(particleIndexQuads_ * 3 * kParticleTriangles);
  for (size_t q = 0; q < particleIndexQuads_; ++q) {
    const auto v = static_cast<uint32_t>(q * kParticleCorners);
    uint32_t* out = indexScratch_.data() + q * 3 * kParticleTriangles;
    // Splits each quad into a fan round its first corner: with four corners, quad 2 gives 8, 9, 10
    // and 8, 10, 11.
    for (uint32_t k = 1; k + 1 < kParticleCorners; ++k) {
      *out++ = v;
      *out++ = v + k;
      *out++ = v + k + 1;
    }
  }
  // The element buffer binding is stored in the bound vertex array, so this one must be bound
  // during the upload.
  glBindVertexArray(particleVao_);
  particleIndices_.upload(GL_ELEMENT_ARRAY_BUFFER, indexScratch_.data(), indexScratch_.size() * sizeof(uint32_t));
  glBindVertexArray(0);
}

void SceneBuffers::bindShadows(int first) const {
  glBindVertexArray(shadowVao_);
  glBindBuffer(GL_ARRAY_BUFFER, shadows_.id);
  // Starting at a later shadow is done by shifting the pointers, so instance 0 of the draw reads
  // shadow `first`.
  const size_t base = static_cast<size_t>(first) * sizeof(ShadowInstance);
  glVertexAttribPointer(3, 4, GL_FLOAT, GL_FALSE, sizeof(ShadowInstance), offset(base));
  glVertexAttribPointer(4, 1, GL_FLOAT, GL_FALSE, sizeof(ShadowInstance), offset(base + offsetof(ShadowInstance, opacity)));
}

void SceneBuffers::bindParticles() const {
  glBindVertexArray(particleVao_);
  glBindBuffer(GL_ARRAY_BUFFER, particles_.id);
  constexpr GLsizei stride = sizeof(ParticleVertex);
  glVertexAttribPointer(0, 3, GL_FLOAT, GL_FALSE, stride, offset(offsetof(ParticleVertex, position)));
  glVertexAttribPointer(1, 4, GL_UNSIGNED_BYTE, GL_TRUE, stride, offset(offsetof(ParticleVertex, color)));
  // Reads four consecutive bytes from u on, each normalised from 0..255 to 0..1.
  glVertexAttribPointer(2, 4, GL_UNSIGNED_BYTE, GL_TRUE, stride, offset(offsetof(ParticleVertex, u)));
}

}  // namespace engine::gl
