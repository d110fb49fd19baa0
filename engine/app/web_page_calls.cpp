#include "engine/app/web_page_calls.h"

#include <emscripten.h>

#include <cstdio>
#include <memory>
#include <string>

#include "engine/app/scenario.h"
#include "engine/app/scenario_members.h"
#include "engine/core/scene_object.h"
#include "engine/render/screen.h"
#include "engine/ui/ui_rect.h"

namespace engine {
namespace {

std::unique_ptr<ScenarioRunner> gScript;
std::string gPending;
bool gHasPending = false;
std::string gStatus = "none";
std::string gAnswer;
double gRatio = 1.0;

// Frame times over a window of frames, kept without allocating.
struct FrameWindow {
  long long frames = 0;
  double lastMs = 0.0;
  double sumMs = 0.0;
  double worstMs = 0.0;
  double beganMs = 0.0;
  double workMs = 0.0;
  int counted = 0;
  int drawCalls = 0;
} gFrames;

}  // namespace

void setPagePixelRatio(double ratio) { gRatio = ratio > 0.0 ? ratio : 1.0; }

void pageFrameBegan(double nowMs) { gFrames.beganMs = nowMs; }

void setPageFrameStats(const RenderStats& stats, double nowMs) {
  gFrames.workMs += nowMs - gFrames.beganMs;
  if (gFrames.frames++ > 0) {
    const double dt = nowMs - gFrames.lastMs;
    gFrames.sumMs += dt;
    if (dt > gFrames.worstMs) gFrames.worstMs = dt;
    ++gFrames.counted;
  }
  gFrames.lastMs = nowMs;
  gFrames.drawCalls = stats.drawCalls;
}

void runPageScript() {
  if (gHasPending) {
    gHasPending = false;
    gScript = std::make_unique<ScenarioRunner>();
    gStatus = gScript->loadText(gPending, "page script") ? "running" : "failed: " + gScript->failure();
    if (gStatus != "running") gScript.reset();
  }
  if (!gScript) return;
  gScript->runFrame();
  if (gScript->failed()) {
    gStatus = "failed: " + gScript->failure();
    gScript.reset();
  } else if (gScript->finished()) {
    gStatus = "passed";
    gScript.reset();
  }
}

}  // namespace engine

using namespace engine;

extern "C" {

// Starts a scenario script (replacing one still running) at the next frame.
EMSCRIPTEN_KEEPALIVE void redoubt_page_script(const char* text) {
  gPending = text ? text : "";
  gHasPending = true;
  gStatus = "running";
}

// "none", "running", "passed" or "failed: " and why.
EMSCRIPTEN_KEEPALIVE const char* redoubt_page_status() { return gStatus.c_str(); }

// The widget's rectangle on the page, in CSS pixels from the top-left: "x y width height";
// empty when there is no laid-out rect at the path.
EMSCRIPTEN_KEEPALIVE const char* redoubt_page_rect(const char* path) {
  gAnswer.clear();
  SceneObject* o = ScenarioRunner::findObject(path ? path : "");
  UiRect* rect = o ? o->getComponent<UiRect>() : nullptr;
  if (!rect || !rect->isLaidOut()) return gAnswer.c_str();
  const Rect r = rect->screenRect();
  char text[128];
  std::snprintf(text, sizeof text, "%.2f %.2f %.2f %.2f", r.x / gRatio, (Screen::height() - r.y - r.height) / gRatio,
                r.width / gRatio, r.height / gRatio);
  gAnswer = text;
  return gAnswer.c_str();
}

// A member as a script reads it ("Type.field", "Type.field.y", "|Type.field|"), or
// "error: " and why. "frames" as the path gives, since the last such call: the frame count,
// the mean and worst time between frames and the mean time the game's frame took (ms), the
// draw calls and the screen size.
EMSCRIPTEN_KEEPALIVE const char* redoubt_page_read(const char* path, const char* member) {
  const std::string p = path ? path : "";
  if (p == "frames") {
    char text[160];
    const double mean = gFrames.counted ? gFrames.sumMs / gFrames.counted : 0.0;
    const double work = gFrames.counted ? gFrames.workMs / gFrames.counted : 0.0;
    std::snprintf(text, sizeof text, "%lld %.3f %.3f %d %dx%d %.3f", gFrames.frames, mean, gFrames.worstMs,
                  gFrames.drawCalls, Screen::width(), Screen::height(), work);
    gFrames.sumMs = gFrames.worstMs = gFrames.workMs = 0.0;
    gFrames.counted = 0;
    gAnswer = text;
    return gAnswer.c_str();
  }
  MemberPath m;
  std::string problem = parseMemberPath(member ? member : "", m);
  Reading reading;
  if (problem.empty()) problem = readMember(p, m, reading);
  gAnswer = problem.empty() ? toString(reading) : "error: " + problem;
  return gAnswer.c_str();
}

}  // extern "C"
