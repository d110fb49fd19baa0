// GL backend of the renderer: serves desktop OpenGL 3.3 core (and, with gl_api.h switched,
// GLES 3.0). It executes the frame plan of frame_plan.h camera by camera: target, clear,
// uniforms, then each draw item with its program and blend state; the buffers it draws from
// are kept by gl_scene_buffers.h. It cannot draw without a current context, share its
// objects with another context, or draw two worlds at once.
#include <algorithm>
#include <cmath>
#include <cstring>
#include <string>
#include <memory>
#include <vector>

#include "engine/core/log.h"
#include "engine/render/frame_plan.h"
#include "engine/render/gl/gl_api.h"
#include "engine/render/gl/gl_meshes.h"
#include "engine/render/gl/gl_program.h"
#include "engine/render/gl/gl_render_targets.h"
#include "engine/render/gl/gl_scene_buffers.h"
#include "engine/render/gl/gl_shaders.h"
#include "engine/render/gl/gl_stretch.h"
#include "engine/render/overlay.h"
#include "engine/render/render_scale.h"
#include "engine/render/renderer.h"
#include "engine/render/screen.h"

namespace engine {
namespace {

using gl::setUniform;

// Uniform locations every lit program shares.
struct CommonUniforms {
  GLint viewProjection = -1, cameraPosition = -1, fogColor = -1, fog = -1, additive = -1, veil = -1;
  void find(const gl::Program& p) {
    viewProjection = p.uniform("uViewProjection");
    cameraPosition = p.uniform("uCameraPosition");
    fogColor = p.uniform("uFogColor");
    fog = p.uniform("uFog");
    additive = p.uniform("uAdditive");
    veil = p.uniform("uVeil");
  }
};

class GlRenderer final : public Renderer {
 public:
  ~GlRenderer() override;
  bool init();
  void render(World& world) override;
  const RenderStats& stats() const override { return plan_.stats; }

 private:
  // A screen camera draws into the scaled view at that scale when toScaledView.
  void drawCamera(const CameraPlan& cam, bool toScaledView, float scale);
  void setCameraUniforms(const CameraPlan& cam);
  void draw(const DrawItem& d);
  void setBlend(BlendMode mode);
  void useProgram(const gl::Program& p);
  void resetState(int width, int height);
  // A colour as the camera being drawn leaves it: under the screen's veil, if it has one.
  Vec3 veiled(const Vec3& c) const { return c * veil_.w + Vec3(veil_); }
  bool addsLightToScreen() const;

  FramePlanner planner_;
  FramePlan plan_;
  gl::MeshLibrary meshes_;
  gl::RenderTargets targets_;
  gl::Stretch stretch_;
  gl::Program meshProgram_, shadowProgram_, skyProgram_, particleProgram_;
  CommonUniforms meshCommon_, shadowCommon_, particleCommon_;
  GLint sunDirection_ = -1, sunColor_ = -1, ambientSky_ = -1, ambientGround_ = -1;
  GLint pointCount_ = -1, pointPosition_ = -1, pointColor_ = -1;
  GLint shadowTint_ = -1;
  const CameraPlan* drawing_ = nullptr;  // the camera whose items draw() is drawing
  GLint skyInverse_ = -1, skyGrid_ = -1, skyCamera_ = -1, skyTop_ = -1, skyHorizon_ = -1, skyBottom_ = -1;
  gl::SceneBuffers buffers_;
  gl::GpuMesh skyMesh_;
  GLuint currentProgram_ = 0;
  // (veil colour times its alpha, 1 - its alpha) for the screen's cameras this frame, and for
  // the camera being drawn; (0, 0, 0, 1) is none.
  Vec4 screenVeil_{0.0f, 0.0f, 0.0f, 1.0f}, veil_{0.0f, 0.0f, 0.0f, 1.0f};
  // With a render scale below 1, or a screen without depth, screen cameras draw into this
  // private target instead.
  const std::string scaledView_ = " scaled view";
  // Mesa's llvmpipe processes vertices on the calling thread and rasterises on its own threads
  // only once a batch of draws is flushed, so a frame sent as one batch runs the two in turn.
  // A flush after the scenery lets them overlap (about 4 ms of 17 at 1280x720 on two cores).
  // Tiled mobile GPUs would pay a render-pass split for it, so only software rasterisers do.
  bool splitAfterScenery_ = false;
  // On llvmpipe linear filtering adds about half to the stretch (some 5 ms a frame at 2400x1080).
  bool nearestStretch_ = false;
  // A screen opened without a depth buffer (for a render scale below 1, whose view has its own)
  // gets its view through the scaled target at every scale, 1 included.
  bool screenHasDepth_ = true;
};

GlRenderer::~GlRenderer() { skyMesh_.release(); }

// Whether a screen camera adds light this frame (pools, additive meshes or particles). A veil is
// then left to the overlay: what is added may saturate, and the veiled view would not clip where
// the view under the overlay's veil does.
bool GlRenderer::addsLightToScreen() const {
  for (const CameraPlan& cam : plan_.cameras) {
    if (cam.targetTexture) continue;
    for (int i = 0; i < cam.itemCount; ++i) {
      const DrawItem& d = plan_.items[static_cast<size_t>(cam.firstItem + i)];
      if (d.kind == DrawKind::LightPool || d.blend == BlendMode::Additive) return true;
    }
  }
  return false;
}

bool GlRenderer::init() {
  namespace s = gl::shaders;
  const auto* name = reinterpret_cast<const char*>(glGetString(GL_RENDERER));
  splitAfterScenery_ = name && (std::strstr(name, "llvmpipe") || std::strstr(name, "softpipe"));
  nearestStretch_ = splitAfterScenery_;
  screenHasDepth_ = gl::screenHasDepth();
  if (!meshProgram_.build("mesh", s::kMeshVertex, s::kMeshFragment) ||
      !shadowProgram_.build("shadow", s::kShadowVertex, s::kShadowFragment) ||
      !skyProgram_.build("sky", s::kSkyVertex, s::kSkyFragment) ||
      !particleProgram_.build("particle", s::kParticleVertex, s::kParticleFragment) ||
      !stretch_.init(gl::screenHasAlpha())) {
    return false;
  }
  meshCommon_.find(meshProgram_);
  shadowCommon_.find(shadowProgram_);
  particleCommon_.find(particleProgram_);
  sunDirection_ = meshProgram_.uniform("uSunDirection");
  sunColor_ = meshProgram_.uniform("uSunColor");
  ambientSky_ = meshProgram_.uniform("uAmbientSky");
  ambientGround_ = meshProgram_.uniform("uAmbientGround");
  shadowTint_ = shadowProgram_.uniform("uTint");
  pointCount_ = meshProgram_.uniform("uPointCount");
  pointPosition_ = meshProgram_.uniform("uPointPosition");
  pointColor_ = meshProgram_.uniform("uPointColor");
  skyInverse_ = skyProgram_.uniform("uInverseViewProjection");
  skyGrid_ = skyProgram_.uniform("uSkyGrid");
  skyCamera_ = skyProgram_.uniform("uCameraPosition");
  skyTop_ = skyProgram_.uniform("uSkyTop");
  skyHorizon_ = skyProgram_.uniform("uSkyHorizon");
  skyBottom_ = skyProgram_.uniform("uSkyBottom");

  buffers_.init();

  // The sky's grid: positions 0..1 across and up (z unused), placed in the view by uSkyGrid.
  MeshData grid;
  for (int j = 0; j <= kSkyGridRows; ++j) {
    for (int i = 0; i <= kSkyGridColumns; ++i) {
      grid.vertices.push_back(MeshVertex{Vec3(static_cast<float>(i) / kSkyGridColumns,
                                              static_cast<float>(j) / kSkyGridRows, 0.0f)});
    }
  }
  for (uint32_t j = 0; j < kSkyGridRows; ++j) {
    for (uint32_t i = 0; i < kSkyGridColumns; ++i) {
      const uint32_t a = j * (kSkyGridColumns + 1) + i, b = a + kSkyGridColumns + 1;
      for (uint32_t index : {a, a + 1, b + 1, a, b + 1, b}) grid.indices.push_back(index);
    }
  }
  skyMesh_.upload(grid, false);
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

void GlRenderer::render(World& world) {
  const int width = Screen::width(), height = Screen::height();
  const bool covered = overlaysCoverScreen(world, width, height);
  planner_.plan(world, width, height, plan_, covered);
  clearComposedVeil();
  Color veil;
  const bool veiled = !covered && !addsLightToScreen() && overlaysVeilScreen(world, width, height, veil);
  screenVeil_ = veiled ? Vec4(veil.r * veil.a, veil.g * veil.a, veil.b * veil.a, 1.0f - veil.a) : Vec4(0, 0, 0, 1);
  buffers_.uploadScene(RenderScene::instance());
  buffers_.uploadStreams(plan_);
  currentProgram_ = 0;
  glFrontFace(GL_CW);
  glCullFace(GL_BACK);
  // Screen cameras come last. Without one the screen is cleared, unless an overlay paints every
  // pixel of it over: then there is nothing to clear (nothing under it reads the depth), and
  // on a software rasteriser the two clears would cost as much as a layer of pixels.
  const bool toScreen = !plan_.cameras.empty() && !plan_.cameras.back().targetTexture;
  if (!toScreen && !covered) {
    glBindFramebuffer(GL_FRAMEBUFFER, 0);
    glViewport(0, 0, width, height);
    glDepthMask(GL_TRUE);
    glClearColor(screenVeil_.x, screenVeil_.y, screenVeil_.z, 1);  // black under the veil
    glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
  }
  // Cameras drawing to the screen share the scaled target, so one stretch shows them all.
  const float scale = toScreen ? renderScale() : 1.0f;
  bool scaled = toScreen && (scale < 1.0f || !screenHasDepth_);
  if (scaled) {
    const int scaledWidth = std::max(1, static_cast<int>(std::lround(static_cast<float>(width) * scale)));
    const int scaledHeight = std::max(1, static_cast<int>(std::lround(static_cast<float>(height) * scale)));
    scaled = targets_.bind(scaledView_, scaledWidth, scaledHeight, /*publish=*/false);
  }
  for (const CameraPlan& cam : plan_.cameras) drawCamera(cam, scaled, scale);
  if (scaled) {
    // Drawn, not blitted: llvmpipe's blit costs more. At half scale nearest is exact (a texel
    // to each 2x2 block of pixels), as at full scale.
    glBindFramebuffer(GL_FRAMEBUFFER, 0);
    glViewport(0, 0, width, height);
    stretch_.draw(targets_.texture(scaledView_),
                  nearestStretch_ || std::abs(scale - 0.5f) < 1e-3f || scale >= 1.0f);
  }
  if (veiled) setComposedVeil(world, veil);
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
    glUniform4f(common->veil, veil_.x, veil_.y, veil_.z, veil_.w);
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
  glUniformMatrix3fv(skyGrid_, 1, GL_FALSE, &cam.skyGrid[0][0]);
  setUniform(skyCamera_, cam.position);
  // The gradient is mixed from these per vertex, so veiling them veils it.
  setUniform(skyTop_, veiled(l.skyTop));
  setUniform(skyHorizon_, veiled(l.skyHorizon));
  setUniform(skyBottom_, veiled(l.skyBottom));
}

void GlRenderer::drawCamera(const CameraPlan& cam, bool toScaledView, float scale) {
  Rect r = cam.pixelRect;
  if (cam.targetTexture) {
    if (!targets_.bind(*cam.targetTexture, cam.targetWidth, cam.targetHeight)) return;
  } else if (toScaledView) {
    glBindFramebuffer(GL_FRAMEBUFFER, targets_.framebuffer(scaledView_));
    r = Rect{r.x * scale, r.y * scale, r.width * scale, r.height * scale};
  } else {
    glBindFramebuffer(GL_FRAMEBUFFER, 0);
  }
  const auto x = static_cast<GLint>(r.x), y = static_cast<GLint>(r.y);
  const auto w = static_cast<GLsizei>(r.width + 0.5f), h = static_cast<GLsizei>(r.height + 0.5f);
  if (w <= 0 || h <= 0) return;
  glViewport(x, y, w, h);
  glScissor(x, y, w, h);
  glEnable(GL_SCISSOR_TEST);
  glDepthMask(GL_TRUE);
  veil_ = cam.targetTexture ? Vec4(0, 0, 0, 1) : screenVeil_;
  GLbitfield clear = 0;
  if (cam.clear == CameraClear::SolidColor) {
    const Vec3 background = veiled(Vec3(cam.background.r, cam.background.g, cam.background.b));
    glClearColor(background.x, background.y, background.z, cam.background.a);
    clear |= GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT;
  } else if (cam.skyTrimmed) {
    // The sky draws only above the horizon: the rest takes its bottom colour from the clear.
    const Vec3 bottom = veiled(plan_.lighting.skyBottom);
    glClearColor(bottom.x, bottom.y, bottom.z, 1.0f);
    clear |= GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT;
  } else if (cam.clear == CameraClear::Sky || cam.clear == CameraClear::Depth) {
    // The sky is drawn wherever the depth stays clear, so every pixel of the view is written
    // anyway: clearing its colour too would fill the screen once more for nothing.
    clear |= GL_DEPTH_BUFFER_BIT;
  }
  if (clear) glClear(clear);

  setCameraUniforms(cam);
  drawing_ = &cam;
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
      const gl::GpuMesh& b = buffers_.batch(d.source);
      useProgram(meshProgram_);
      gl::setStaticInstance(scene.staticBatches()[static_cast<size_t>(d.source)].unlit);
      glBindVertexArray(b.vao);
      glDrawElements(GL_TRIANGLES, b.indexCount, GL_UNSIGNED_INT, nullptr);
      break;
    }
    case DrawKind::Instanced: {
      const gl::GpuMesh& m = meshes_.get(d.mesh, d.detail);
      useProgram(meshProgram_);
      glBindVertexArray(m.vao);
      gl::pointInstances(buffers_.groupBuffer(d.source), 0);
      glDrawElementsInstanced(GL_TRIANGLES, m.indexCount, GL_UNSIGNED_INT, nullptr, d.count);
      break;
    }
    case DrawKind::Shadows:
    case DrawKind::LightPool: {
      useProgram(shadowProgram_);
      const bool pool = d.kind == DrawKind::LightPool && drawing_;
      // A pool adds a share of the light's colour: the ground is lit, not replaced by the light.
      // Under a veil a pool adds its dimmed share and a shadow darkens towards the veiled black.
      setUniform(shadowTint_, pool ? drawing_->pointLights[static_cast<size_t>(d.source)].color * (0.6f * veil_.w)
                                   : veiled(Vec3(0.0f)));
      setBlend(pool ? BlendMode::Additive : BlendMode::Alpha);
      glEnable(GL_POLYGON_OFFSET_FILL);
      glPolygonOffset(-1.0f, -1.0f);
      glDisable(GL_CULL_FACE);
      buffers_.bindShadows(d.first);
      glDrawArraysInstanced(GL_TRIANGLE_STRIP, 0, 8, d.count);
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
      glBindVertexArray(skyMesh_.vao);
      glDrawElements(GL_TRIANGLES, skyMesh_.indexCount, GL_UNSIGNED_INT, nullptr);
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
      gl::pointInstances(buffers_.transparentInstances(), static_cast<size_t>(d.first) * sizeof(InstanceData));
      glDrawElementsInstanced(GL_TRIANGLES, m.indexCount, GL_UNSIGNED_INT, nullptr, d.count);
      glUniform1f(meshCommon_.additive, 0.0f);
      break;
    }
    case DrawKind::Particles: {
      useProgram(particleProgram_);
      setBlend(d.blend);
      glUniform1f(particleCommon_.additive, d.blend == BlendMode::Additive ? 1.0f : 0.0f);
      glDisable(GL_CULL_FACE);
      buffers_.bindParticles();
      constexpr int kIndices = 3 * kParticleTriangles;
      glDrawElements(GL_TRIANGLES, d.count * kIndices, GL_UNSIGNED_INT,
                     reinterpret_cast<const void*>(static_cast<size_t>(d.first) * kIndices * sizeof(uint32_t)));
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
