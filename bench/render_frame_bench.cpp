// The 3D frame of a battle, drawn for real: the desktop platform (SDL window, GL context, GL
// renderer, swap) at 1280x720 showing the test range with 50 pieces of static cover, 100
// soldiers of 8 parts walking (every part moves every frame), 20 effects and blob shadows, under
// a sky of the horizon's colour below the horizon, as on the battlefields.
// Reports the median frame time, frames per second, draw calls and allocations per frame, the
// median CPU time of the whole process a frame (cpu_ms, the driver's threads included), and for
// one frame the vertices shaded, triangles set up and fragments shaded as the driver counts them.
//
// Run it with a display, or under a virtual one with Mesa's software renderer on two threads:
//   LP_NUM_THREADS=2 taskset -c 0,1 xvfb-run -a -s "-screen 0 1280x720x24"
//       build/redoubt_bench --benchmark_filter=RenderBattle
// Without a display it uses SDL's offscreen driver; without any GL context it skips.
// REDOUBT_BENCH_SCREENSHOT=FILE saves the last frame, to see what was measured.
// ScaledViewStretch times the scaled 3D view's stretch over the screen alone.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstdlib>
#include <vector>

#include "alloc_counter.h"
#include "gl_counters.h"
#include "offscreen_gl.h"
#include "engine/app/app_options.h"
#include "engine/app/application.h"
#include "engine/content/content_library.h"
#include "engine/core/world.h"
#include "engine/math/rotation.h"
#include "engine/render/gl/gl_api.h"
#include "engine/render/gl/gl_stretch.h"
#include "engine/render/particle_emitter.h"
#include "engine/render/render_scale.h"
#include "engine/render/sky_and_fog.h"

using namespace engine;

namespace {

struct Walker {
  SceneObject* object;
  Vec3 center;
  float radius, phase, speed;  // metres, radians, radians per second
};

// Lays out the battle in front of the range's camera (at z = -10 looking along +Z).
void buildBattle(World& world, ContentLibrary& content, std::vector<Walker>& walkers) {
  // As on the battlefields, the sky below the horizon is the horizon's colour (the fog's).
  if (auto* air = world.findFirst<SkyAndFog>()) air->skyBottomColor = air->skyHorizonColor;
  SceneObject* scenery = world.findObject("Scenery");
  const TemplateRef cover[] = {content.templateRef("templates/sandbags.json"), content.templateRef("templates/rock.json")};
  for (int i = 0; i < 50; ++i) {
    const float x = static_cast<float>(i % 10) * 7.0f - 32.0f + static_cast<float>(i / 10 % 2) * 3.0f;
    const float z = 8.0f + static_cast<float>(i / 10) * 11.0f;
    SceneObject* piece = world.instantiate(cover[i % 2], scenery);
    piece->setLocalPosition(Vec3(x, 0, z));
    piece->setLocalEulerAngles(Vec3(0, static_cast<float>(i * 37 % 360), 0));
  }
  const TemplateRef soldier = content.templateRef("templates/soldier.json");
  for (int i = 0; i < 100; ++i) {
    const Vec3 center(static_cast<float>(i % 10) * 6.0f - 27.0f, 0, 6.0f + static_cast<float>(i / 10) * 5.5f);
    SceneObject* s = world.instantiate(soldier, center, identityQuat());
    walkers.push_back(Walker{s, center, 1.0f + static_cast<float>(i % 3) * 0.5f, static_cast<float>(i) * 0.7f,
                             0.6f + static_cast<float>(i % 5) * 0.1f});
  }
  const TemplateRef effects[] = {content.templateRef("templates/smoke.json"), content.templateRef("templates/fire.json"),
                                 content.templateRef("templates/explosion.json")};
  for (int i = 0; i < 20; ++i) {
    const Vec3 at(static_cast<float>(i % 5) * 14.0f - 28.0f, 0.3f, 12.0f + static_cast<float>(i / 5) * 12.0f);
    SceneObject* fx = world.instantiate(effects[i % 3], at, identityQuat());
    if (i % 3 == 0 || i % 3 == 1) fx->setRotation(quatFromEuler(Vec3(-90, 0, 0)));
  }
}

void moveWalkers(std::vector<Walker>& walkers, float time) {
  for (Walker& w : walkers) {
    const float a = w.phase + w.speed * time;
    w.object->setPositionAndRotation(w.center + Vec3(std::cos(a), 0, std::sin(a)) * w.radius,
                                     quatFromEuler(Vec3(0, -glm::degrees(a), 0)));
  }
}

// Explosions replay every second so bursts keep coming.
void replayExplosions(World& world, uint64_t frame) {
  if (frame % 60 != 0) return;
  for (ParticleEmitter* e : ParticleEmitter::enabledEmitters()) {
    if (!e->loop && &e->world() == &world) e->play();
  }
}

void BM_RenderBattleFrame(benchmark::State& state) {
  if (!std::getenv("DISPLAY") && !std::getenv("WAYLAND_DISPLAY")) setenv("SDL_VIDEODRIVER", "offscreen", 0);
  AppOptions options;
  options.windowWidth = static_cast<int>(state.range(0));
  options.windowHeight = static_cast<int>(state.range(1));
  setRenderScale(static_cast<float>(state.range(2)) / 100.0f);
  std::unique_ptr<Platform> platform = makeDesktopPlatform();
  if (!platform->open(options) || !platform->finishOpen()) {
    state.SkipWithError("no window or GL context can be made here");
    return;
  }
  World world;
  ContentLibrary content(world, REDOUBT_TEST_DATA_DIR "/render");
  if (!content.loadProject()) {
    state.SkipWithError("the test content does not load");
    return;
  }
  world.setSceneSource(&content);
  world.loadScene(0);
  world.performPendingLoad();
  std::vector<Walker> walkers;
  buildBattle(world, content, walkers);

  constexpr float kDt = 1.0f / 60.0f;
  uint64_t frame = 0;
  auto oneFrame = [&] {
    moveWalkers(walkers, static_cast<float>(frame) * kDt);
    replayExplosions(world, frame);
    world.step(kDt);
    platform->present(world);
    glFinish();
    ++frame;
  };
  // llvmpipe compiles shaders at their first draws, and buffers grow to their steady size.
  for (int i = 0; i < 120; ++i) oneFrame();

  std::vector<double> ms, cpu;
  ms.reserve(static_cast<size_t>(state.max_iterations));
  cpu.reserve(static_cast<size_t>(state.max_iterations));
  const uint64_t allocsBefore = bench::allocStats().allocations;
  for (auto _ : state) {
    const auto t0 = std::chrono::steady_clock::now();
    const double c0 = bench::processCpuMs();
    oneFrame();
    cpu.push_back(bench::processCpuMs() - c0);
    ms.push_back(std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - t0).count());
  }
  const uint64_t allocs = bench::allocStats().allocations - allocsBefore;
  std::sort(ms.begin(), ms.end());
  std::sort(cpu.begin(), cpu.end());
  const double median = ms[ms.size() / 2];
  // The driver's counts for one more frame.
  const bench::PipelineCounts counts = bench::pipelineCounts(oneFrame);
  state.counters["k_vertices"] = static_cast<double>(counts.vertices) / 1000.0;
  state.counters["k_triangles"] = static_cast<double>(counts.triangles) / 1000.0;
  state.counters["k_fragments"] = static_cast<double>(counts.fragments) / 1000.0;
  state.counters["cpu_ms"] = cpu[cpu.size() / 2];
  const RenderStats s = platform->renderStats();
  state.counters["median_ms"] = median;
  state.counters["p95_ms"] = ms[ms.size() * 95 / 100];
  state.counters["fps"] = 1000.0 / median;
  state.counters["draws"] = s.drawCalls;
  state.counters["triangles"] = s.triangles;
  state.counters["instances"] = s.meshInstances;
  state.counters["particles"] = s.particles;
  state.counters["allocs_per_frame"] = static_cast<double>(allocs) / static_cast<double>(ms.size());
  if (const char* file = std::getenv("REDOUBT_BENCH_SCREENSHOT")) platform->saveScreenshot(file);
  setRenderScale(1.0f);
}
// Window width, height and the 3D render scale in percent.
BENCHMARK(BM_RenderBattleFrame)
    ->ArgNames({"w", "h", "scale"})
    ->Args({1280, 720, 100})
    ->Args({2400, 1080, 100})
    ->Args({2400, 1080, 75})
    ->Args({2400, 1080, 50})
    ->Iterations(300)
    ->Unit(benchmark::kMillisecond);

// The scaled view's stretch alone: a texture of the scaled size drawn over a frame target of
// the window's size, then glFinish. Method 0 draws it with nearest filtering, 1 linear, 2 the
// linear glBlitFramebuffer it replaced.
void BM_ScaledViewStretch(benchmark::State& state) {
  const int w = static_cast<int>(state.range(0)), h = static_cast<int>(state.range(1));
  const int sw = w * static_cast<int>(state.range(2)) / 100, sh = h * static_cast<int>(state.range(2)) / 100;
  const int64_t method = state.range(3);
  bench::OffscreenGl gl(w, h);
  if (gl.error()) {
    state.SkipWithError(gl.error());
    return;
  }
  GLint frame = 0;
  glGetIntegerv(GL_DRAW_FRAMEBUFFER_BINDING, &frame);
  // A view with something in it: a gradient, so the texels differ.
  std::vector<uint32_t> texels(static_cast<size_t>(sw) * static_cast<size_t>(sh));
  for (size_t i = 0; i < texels.size(); ++i) texels[i] = 0xff000000u | static_cast<uint32_t>(i * 2654435761u >> 8);
  GLuint view = 0, viewFramebuffer = 0;
  glGenTextures(1, &view);
  glBindTexture(GL_TEXTURE_2D, view);
  // BGRA, as the renderer makes its targets.
  glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA, sw, sh, 0, GL_BGRA, GL_UNSIGNED_BYTE, texels.data());
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
  glGenFramebuffers(1, &viewFramebuffer);
  glBindFramebuffer(GL_READ_FRAMEBUFFER, viewFramebuffer);
  glFramebufferTexture2D(GL_READ_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_TEXTURE_2D, view, 0);
  glBindFramebuffer(GL_DRAW_FRAMEBUFFER, static_cast<GLuint>(frame));
  glViewport(0, 0, w, h);
  gl::Stretch stretch;
  if (!stretch.init(/*opaqueAlpha=*/false)) {
    state.SkipWithError("the stretch program does not build");
    return;
  }
  auto once = [&] {
    if (method == 2) {
      glBlitFramebuffer(0, 0, sw, sh, 0, 0, w, h, GL_COLOR_BUFFER_BIT, GL_LINEAR);
    } else {
      stretch.draw(view, method == 0);
    }
    glFinish();
  };
  for (int i = 0; i < 10; ++i) once();
  std::vector<double> ms;
  ms.reserve(static_cast<size_t>(state.max_iterations));
  for (auto _ : state) {
    const auto t0 = std::chrono::steady_clock::now();
    once();
    ms.push_back(std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - t0).count());
  }
  std::sort(ms.begin(), ms.end());
  state.counters["median_ms"] = ms[ms.size() / 2];
  glDeleteFramebuffers(1, &viewFramebuffer);
  glDeleteTextures(1, &view);
}
// Window width, height, the render scale in percent and the method.
BENCHMARK(BM_ScaledViewStretch)
    ->ArgNames({"w", "h", "scale", "method"})
    ->ArgsProduct({{2400}, {1080}, {75, 50}, {0, 1, 2}})
    ->Iterations(100)
    ->Unit(benchmark::kMillisecond);

}  // namespace
