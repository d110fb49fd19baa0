// GL backend of the renderer: serves desktop OpenGL 3.3 core (and, with gl_api.h switched,
// GLES 3.0). It executes the frame plan of frame_plan.h: instance groups are uploaded only in
// the slots that changed since the last frame, static batches when rebuilt, and the per-frame
// streams (transparent instances, blob shadows, particle corners) once per frame for every
// camera. It cannot draw without a current context, share its buffers with another context,
// or draw two worlds at once.
#include <algorithm>
#include <cstring>
#include <memory>
#include <vector>

#include "engine/core/log.h"
#include "engine/render/frame_plan.h"
#include "engine/render/gl/gl_api.h"
#include "engine/render/gl/gl_meshes.h"
#include "engine/render/gl/gl_program.h"
#include "engine/render/gl/gl_render_targets.h"
#include "engine/render/gl/gl_shaders.h"
#include "engine/render/renderer.h"
#include "engine/render/screen.h"

namespace engine {
namespace {

using gl::setUniform;

// Uniform locations every lit program shares.
struct CommonUniforms {
  GLint viewProjection = -1, cameraPosition = -1, fogColor = -1, fog = -1, additive = -1;
  void find(const gl::Program& p) {
    viewProjection = p.uniform("uViewProjection");
    cameraPosition = p.uniform("uCameraPosition");
    fogColor = p.uniform("uFogColor");
    fog = p.uniform("uFog");
    additive = p.uniform("uAdditive");
  }
};

// A GL buffer that grows to fit and is otherwise rewritten in place.
struct StreamBuffer {
  GLuint id = 0;
  size_t capacity = 0;  // bytes
  void upload(GLenum target, const void* data, size_t bytes) {
    if (!id) glGenBuffers(1, &id);
    glBindBuffer(target, id);
    if (bytes > capacity) {
      capacity = std::max(bytes, capacity * 2);
      glBufferData(target, static_cast<GLsizeiptr>(capacity), nullptr, GL_DYNAMIC_DRAW);
    }
    if (bytes) glBufferSubData(target, 0, static_cast<GLsizeiptr>(bytes), data);
  }
  void release() {
    if (id) glDeleteBuffers(1, &id);
    id = 0;
    capacity = 0;
  }
};

struct GpuGroup {
  GLuint buffer = 0;
  size_t capacity = 0;    // instances
  uint64_t uploaded = 0;  // change number of the newest slot on the GPU
};

struct GpuBatch {
  gl::GpuMesh mesh;
  uint64_t version = 0;
};

class GlRenderer final : public Renderer {
 public:
  ~GlRenderer() override;
  bool init();
  void render(World& world) override;
  const RenderStats& stats() const override { return plan_.stats; }

 private:
  void uploadScene();
  void uploadStreams();
  void drawCamera(const CameraPlan& cam);
  void setCameraUniforms(const CameraPlan& cam);
  void draw(const DrawItem& d);
  void setBlend(BlendMode mode);
  void useProgram(const gl::Program& p);
  void resetState(int width, int height);

  FramePlanner planner_;
  FramePlan plan_;
  gl::MeshLibrary meshes_;
  gl::RenderTargets targets_;
  gl::Program meshProgram_, shadowProgram_, skyProgram_, particleProgram_;
  CommonUniforms meshCommon_, shadowCommon_, particleCommon_;
  GLint sunDirection_ = -1, sunColor_ = -1, ambientSky_ = -1, ambientGround_ = -1;
  GLint pointCount_ = -1, pointPosition_ = -1, pointColor_ = -1;
  GLint skyInverse_ = -1, skyCamera_ = -1, skyTop_ = -1, skyHorizon_ = -1, skyBottom_ = -1;
  std::vector<GpuGroup> groups_;
  std::vector<GpuBatch> batches_;
  StreamBuffer transientInstances_, shadowStream_, particleStream_, particleIndices_;
  size_t particleIndexQuads_ = 0;
  GLuint shadowVao_ = 0, shadowCorners_ = 0, particleVao_ = 0;
  gl::GpuMesh skyGrid_;
  GLuint currentProgram_ = 0;
  std::vector<uint32_t> quadIndexScratch_;
  // Mesa's llvmpipe processes vertices on the calling thread and rasterises on its own threads
  // only once a batch of draws is flushed, so a frame sent as one batch runs the two in turn.
  // A flush after the scenery lets them overlap (about 4 ms of 17 at 1280x720 on two cores).
  // Tiled mobile GPUs would pay a render-pass split for it, so only software rasterisers do.
  bool splitAfterScenery_ = false;
};

GlRenderer::~GlRenderer() {
  for (GpuGroup& g : groups_) glDeleteBuffers(1, &g.buffer);
  for (GpuBatch& b : batches_) b.mesh.release();
  transientInstances_.release();
  shadowStream_.release();
  particleStream_.release();
  particleIndices_.release();
  GLuint arrays[] = {shadowVao_, particleVao_};
  glDeleteVertexArrays(2, arrays);
  skyGrid_.release();
  glDeleteBuffers(1, &shadowCorners_);
}

bool GlRenderer::init() {
  namespace s = gl::shaders;
  const auto* name = reinterpret_cast<const char*>(glGetString(GL_RENDERER));
  splitAfterScenery_ = name && (std::strstr(name, "llvmpipe") || std::strstr(name, "softpipe"));
  if (!meshProgram_.build("mesh", s::kMeshVertex, s::kMeshFragment) ||
      !shadowProgram_.build("shadow", s::kShadowVertex, s::kShadowFragment) ||
      !skyProgram_.build("sky", s::kSkyVertex, s::kSkyFragment) ||
      !particleProgram_.build("particle", s::kParticleVertex, s::kParticleFragment)) {
    return false;
  }
  meshCommon_.find(meshProgram_);
  shadowCommon_.find(shadowProgram_);
  particleCommon_.find(particleProgram_);
  sunDirection_ = meshProgram_.uniform("uSunDirection");
  sunColor_ = meshProgram_.uniform("uSunColor");
  ambientSky_ = meshProgram_.uniform("uAmbientSky");
  ambientGround_ = meshProgram_.uniform("uAmbientGround");
  pointCount_ = meshProgram_.uniform("uPointCount");
  pointPosition_ = meshProgram_.uniform("uPointPosition");
  pointColor_ = meshProgram_.uniform("uPointColor");
  skyInverse_ = skyProgram_.uniform("uInverseViewProjection");
  skyCamera_ = skyProgram_.uniform("uCameraPosition");
  skyTop_ = skyProgram_.uniform("uSkyTop");
  skyHorizon_ = skyProgram_.uniform("uSkyHorizon");
  skyBottom_ = skyProgram_.uniform("uSkyBottom");

  // Blob shadows: a unit square (as a strip) plus per-shadow attributes 3 and 4.
  const float corners[] = {-1, -1, 1, -1, -1, 1, 1, 1};
  glGenVertexArrays(1, &shadowVao_);
  glGenBuffers(1, &shadowCorners_);
  glBindVertexArray(shadowVao_);
  glBindBuffer(GL_ARRAY_BUFFER, shadowCorners_);
  glBufferData(GL_ARRAY_BUFFER, sizeof corners, corners, GL_STATIC_DRAW);
  glEnableVertexAttribArray(0);
  glVertexAttribPointer(0, 2, GL_FLOAT, GL_FALSE, 0, nullptr);
  glEnableVertexAttribArray(3);
  glVertexAttribDivisor(3, 1);
  glEnableVertexAttribArray(4);
  glVertexAttribDivisor(4, 1);

  glGenVertexArrays(1, &particleVao_);
  glBindVertexArray(particleVao_);
  for (GLuint a = 0; a < 3; ++a) glEnableVertexAttribArray(a);

  // The sky's grid over the viewport: positions are normalised device x, y (z unused).
  MeshData grid;
  for (int j = 0; j <= kSkyGridRows; ++j) {
    for (int i = 0; i <= kSkyGridColumns; ++i) {
      grid.vertices.push_back(MeshVertex{Vec3(2.0f * static_cast<float>(i) / kSkyGridColumns - 1.0f,
                                              2.0f * static_cast<float>(j) / kSkyGridRows - 1.0f, 0.0f)});
    }
  }
  for (uint32_t j = 0; j < kSkyGridRows; ++j) {
    for (uint32_t i = 0; i < kSkyGridColumns; ++i) {
      const uint32_t a = j * (kSkyGridColumns + 1) + i, b = a + kSkyGridColumns + 1;
      for (uint32_t index : {a, a + 1, b + 1, a, b + 1, b}) grid.indices.push_back(index);
    }
  }
  skyGrid_.upload(grid, false);
  glBindVertexArray(0);
  return true;
}

void GlRenderer::useProgram(const gl::Program& p) {
  if (currentProgram_ == p.id()) return;
  glUseProgram(p.id());
  currentProgram_ = p.id();
}

void GlRenderer::setBlend(BlendMode mode) {
  switch (mode) {
    case BlendMode::Opaque:
      glDisable(GL_BLEND);
      glDepthMask(GL_TRUE);
      break;
    case BlendMode::Alpha:
      glEnable(GL_BLEND);
      glBlendFunc(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA);
      glDepthMask(GL_FALSE);
      break;
    case BlendMode::Additive:
      glEnable(GL_BLEND);
      glBlendFunc(GL_SRC_ALPHA, GL_ONE);
      glDepthMask(GL_FALSE);
      break;
  }
}

void GlRenderer::uploadScene() {
  const RenderScene& scene = RenderScene::instance();
  const auto& groups = scene.groups();
  if (groups_.size() < groups.size()) groups_.resize(groups.size());
  for (size_t i = 0; i < groups.size(); ++i) {
    const InstanceGroup& g = groups[i];
    GpuGroup& gpu = groups_[i];
    const size_t n = g.data.size();
    if (n > gpu.capacity) {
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
    // One upload spanning the slots written since the last frame.
    size_t lo = n, hi = 0;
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
    if (batches_[i].version == batches[i].version) continue;
    batches_[i].mesh.upload(batches[i].mesh, false);
    batches_[i].version = batches[i].version;
  }
}

void GlRenderer::uploadStreams() {
  transientInstances_.upload(GL_ARRAY_BUFFER, plan_.instances.data(), plan_.instances.size() * sizeof(InstanceData));
  shadowStream_.upload(GL_ARRAY_BUFFER, plan_.shadows.data(), plan_.shadows.size() * sizeof(ShadowInstance));
  particleStream_.upload(GL_ARRAY_BUFFER, plan_.particleVertices.data(),
                         plan_.particleVertices.size() * sizeof(ParticleVertex));
  const size_t quads = plan_.particleVertices.size() / 4;
  if (quads > particleIndexQuads_) {
    // Grows with the largest particle count seen, so steady frames skip this.
    particleIndexQuads_ = std::max<size_t>({quads, particleIndexQuads_ * 2, 1024});
    quadIndexScratch_.resize(particleIndexQuads_ * 6);
    for (size_t q = 0; q < particleIndexQuads_; ++q) {
      const auto v = static_cast<uint32_t>(q * 4);
      const uint32_t quad[6] = {v, v + 1, v + 2, v, v + 2, v + 3};
      std::copy(quad, quad + 6, quadIndexScratch_.begin() + static_cast<std::ptrdiff_t>(q * 6));
    }
    glBindVertexArray(particleVao_);
    particleIndices_.upload(GL_ELEMENT_ARRAY_BUFFER, quadIndexScratch_.data(), quadIndexScratch_.size() * 4);
    glBindVertexArray(0);
  }
}

void GlRenderer::render(World& world) {
  const int width = Screen::width(), height = Screen::height();
  planner_.plan(world, width, height, plan_);
  uploadScene();
  uploadStreams();
  currentProgram_ = 0;
  glFrontFace(GL_CW);
  glCullFace(GL_BACK);
  if (plan_.cameras.empty()) {
    glBindFramebuffer(GL_FRAMEBUFFER, 0);
    glViewport(0, 0, width, height);
    glDepthMask(GL_TRUE);
    glClearColor(0, 0, 0, 1);
    glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
  }
  for (const CameraPlan& cam : plan_.cameras) drawCamera(cam);
  resetState(width, height);
}

void GlRenderer::resetState(int width, int height) {
  glBindFramebuffer(GL_FRAMEBUFFER, 0);
  glViewport(0, 0, width, height);
  glDisable(GL_SCISSOR_TEST);
  glDisable(GL_DEPTH_TEST);
  glDisable(GL_CULL_FACE);
  glDisable(GL_BLEND);
  glDisable(GL_POLYGON_OFFSET_FILL);
  glDepthMask(GL_TRUE);
  glDepthFunc(GL_LESS);
  glUseProgram(0);
  glBindVertexArray(0);
  glBindTexture(GL_TEXTURE_2D, 0);
  currentProgram_ = 0;
}

void GlRenderer::setCameraUniforms(const CameraPlan& cam) {
  const SceneLighting& l = plan_.lighting;
  const float fogScale = l.fogEnd > l.fogStart ? 1.0f / (l.fogEnd - l.fogStart) : 0.0f;
  const Vec3 fog(l.fogStart, fogScale, l.fog ? 1.0f : 0.0f);
  for (auto [program, common] : {std::pair{&meshProgram_, &meshCommon_}, std::pair{&shadowProgram_, &shadowCommon_},
                                 std::pair{&particleProgram_, &particleCommon_}}) {
    useProgram(*program);
    setUniform(common->viewProjection, cam.viewProjection);
    setUniform(common->cameraPosition, cam.position);
    setUniform(common->fogColor, l.fogColor);
    setUniform(common->fog, fog);
    glUniform1f(common->additive, 0.0f);
  }
  useProgram(meshProgram_);
  setUniform(sunDirection_, l.sunDirection);
  setUniform(sunColor_, l.sunColor);
  setUniform(ambientSky_, l.ambientSky);
  setUniform(ambientGround_, l.ambientGround);
  glUniform1i(pointCount_, cam.pointLightCount);
  float positions[4 * kMaxPointLights] = {};
  float colors[3 * kMaxPointLights] = {};
  for (int i = 0; i < cam.pointLightCount; ++i) {
    const PointLightData& p = cam.pointLights[static_cast<size_t>(i)];
    positions[4 * i] = p.position.x;
    positions[4 * i + 1] = p.position.y;
    positions[4 * i + 2] = p.position.z;
    positions[4 * i + 3] = p.range;
    colors[3 * i] = p.color.x;
    colors[3 * i + 1] = p.color.y;
    colors[3 * i + 2] = p.color.z;
  }
  glUniform4fv(pointPosition_, kMaxPointLights, positions);
  glUniform3fv(pointColor_, kMaxPointLights, colors);
  useProgram(skyProgram_);
  setUniform(skyInverse_, glm::inverse(cam.viewProjection));
  setUniform(skyCamera_, cam.position);
  setUniform(skyTop_, l.skyTop);
  setUniform(skyHorizon_, l.skyHorizon);
  setUniform(skyBottom_, l.skyBottom);
}

void GlRenderer::drawCamera(const CameraPlan& cam) {
  if (cam.targetTexture) {
    if (!targets_.bind(*cam.targetTexture, cam.targetWidth, cam.targetHeight)) return;
  } else {
    glBindFramebuffer(GL_FRAMEBUFFER, 0);
  }
  const Rect& r = cam.pixelRect;
  const auto x = static_cast<GLint>(r.x), y = static_cast<GLint>(r.y);
  const auto w = static_cast<GLsizei>(r.width + 0.5f), h = static_cast<GLsizei>(r.height + 0.5f);
  if (w <= 0 || h <= 0) return;
  glViewport(x, y, w, h);
  glScissor(x, y, w, h);
  glEnable(GL_SCISSOR_TEST);
  glDepthMask(GL_TRUE);
  GLbitfield clear = 0;
  if (cam.clear == CameraClear::Sky || cam.clear == CameraClear::SolidColor) {
    const Color c = cam.clear == CameraClear::SolidColor ? cam.background : Color{0, 0, 0, 1};
    glClearColor(c.r, c.g, c.b, c.a);
    clear |= GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT;
  } else if (cam.clear == CameraClear::Depth) {
    clear |= GL_DEPTH_BUFFER_BIT;
  }
  if (clear) glClear(clear);

  setCameraUniforms(cam);
  glEnable(GL_DEPTH_TEST);
  glDepthFunc(GL_LESS);
  glEnable(GL_CULL_FACE);
  setBlend(BlendMode::Opaque);
  for (int i = 0; i < cam.itemCount; ++i) {
    const DrawItem& d = plan_.items[static_cast<size_t>(cam.firstItem + i)];
    // See splitAfterScenery_: the scenery (the floor, most of the pixels) starts rasterising
    // while the instanced meshes' vertices are still being processed.
    if (splitAfterScenery_ && i > 0 && d.kind != DrawKind::StaticBatch &&
        plan_.items[static_cast<size_t>(cam.firstItem + i - 1)].kind == DrawKind::StaticBatch) {
      glFlush();
    }
    draw(d);
  }
  glDisable(GL_SCISSOR_TEST);
}

void GlRenderer::draw(const DrawItem& d) {
  const RenderScene& scene = RenderScene::instance();
  switch (d.kind) {
    case DrawKind::StaticBatch: {
      const GpuBatch& b = batches_[static_cast<size_t>(d.source)];
      useProgram(meshProgram_);
      gl::setStaticInstance(scene.staticBatches()[static_cast<size_t>(d.source)].unlit);
      glBindVertexArray(b.mesh.vao);
      glDrawElements(GL_TRIANGLES, b.mesh.indexCount, GL_UNSIGNED_INT, nullptr);
      break;
    }
    case DrawKind::Instanced: {
      const gl::GpuMesh& m = meshes_.get(d.mesh, d.detail);
      useProgram(meshProgram_);
      glBindVertexArray(m.vao);
      gl::pointInstances(groups_[static_cast<size_t>(d.source)].buffer, 0);
      glDrawElementsInstanced(GL_TRIANGLES, m.indexCount, GL_UNSIGNED_INT, nullptr, d.count);
      break;
    }
    case DrawKind::Shadows: {
      useProgram(shadowProgram_);
      setBlend(BlendMode::Alpha);
      glEnable(GL_POLYGON_OFFSET_FILL);
      glPolygonOffset(-1.0f, -1.0f);
      glDisable(GL_CULL_FACE);
      glBindVertexArray(shadowVao_);
      glBindBuffer(GL_ARRAY_BUFFER, shadowStream_.id);
      const size_t base = static_cast<size_t>(d.first) * sizeof(ShadowInstance);
      glVertexAttribPointer(3, 4, GL_FLOAT, GL_FALSE, sizeof(ShadowInstance), reinterpret_cast<const void*>(base));
      glVertexAttribPointer(4, 1, GL_FLOAT, GL_FALSE, sizeof(ShadowInstance),
                            reinterpret_cast<const void*>(base + offsetof(ShadowInstance, opacity)));
      glDrawArraysInstanced(GL_TRIANGLE_STRIP, 0, 4, d.count);
      glDisable(GL_POLYGON_OFFSET_FILL);
      glEnable(GL_CULL_FACE);
      setBlend(BlendMode::Opaque);
      break;
    }
    case DrawKind::Sky: {
      useProgram(skyProgram_);
      glDepthFunc(GL_LEQUAL);
      glDepthMask(GL_FALSE);
      glDisable(GL_CULL_FACE);  // the screen grid's winding is not a mesh's
      glBindVertexArray(skyGrid_.vao);
      glDrawElements(GL_TRIANGLES, skyGrid_.indexCount, GL_UNSIGNED_INT, nullptr);
      glEnable(GL_CULL_FACE);
      glDepthFunc(GL_LESS);
      glDepthMask(GL_TRUE);
      break;
    }
    case DrawKind::Transparent: {
      const gl::GpuMesh& m = meshes_.get(d.mesh, d.detail);
      useProgram(meshProgram_);
      setBlend(d.blend);
      glUniform1f(meshCommon_.additive, d.blend == BlendMode::Additive ? 1.0f : 0.0f);
      glBindVertexArray(m.vao);
      gl::pointInstances(transientInstances_.id, static_cast<size_t>(d.first) * sizeof(InstanceData));
      glDrawElementsInstanced(GL_TRIANGLES, m.indexCount, GL_UNSIGNED_INT, nullptr, d.count);
      glUniform1f(meshCommon_.additive, 0.0f);
      break;
    }
    case DrawKind::Particles: {
      useProgram(particleProgram_);
      setBlend(d.blend);
      glUniform1f(particleCommon_.additive, d.blend == BlendMode::Additive ? 1.0f : 0.0f);
      glDisable(GL_CULL_FACE);
      glBindVertexArray(particleVao_);
      glBindBuffer(GL_ARRAY_BUFFER, particleStream_.id);
      constexpr GLsizei stride = sizeof(ParticleVertex);
      glVertexAttribPointer(0, 3, GL_FLOAT, GL_FALSE, stride, reinterpret_cast<const void*>(offsetof(ParticleVertex, position)));
      glVertexAttribPointer(1, 4, GL_UNSIGNED_BYTE, GL_TRUE, stride, reinterpret_cast<const void*>(offsetof(ParticleVertex, color)));
      glVertexAttribPointer(2, 4, GL_UNSIGNED_BYTE, GL_TRUE, stride, reinterpret_cast<const void*>(offsetof(ParticleVertex, u)));
      glDrawElements(GL_TRIANGLES, d.count * 6, GL_UNSIGNED_INT,
                     reinterpret_cast<const void*>(static_cast<size_t>(d.first) * 6 * sizeof(uint32_t)));
      glEnable(GL_CULL_FACE);
      break;
    }
  }
}

}  // namespace

std::unique_ptr<Renderer> makeGlRenderer() {
  auto r = std::make_unique<GlRenderer>();
  if (!r->init()) return nullptr;
  return r;
}

}  // namespace engine
