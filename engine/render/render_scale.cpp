/*
 * One process-wide scale and a flag that makes setRenderScale a no-op; holdRenderScale writes
 * regardless, so a second hold replaces the first, and releasing keeps the held value.
 */
#include "engine/render/render_scale.h"

#include <algorithm>
#include <cmath>

namespace engine {
namespace {
float gScale = 1.0f;
bool gHeld = false;

float clampScale(float scale) { return std::isfinite(scale) ? std::clamp(scale, kMinRenderScale, 1.0f) : 1.0f; }
}  // namespace

float renderScale() { return gScale; }

void setRenderScale(float scale) {
  if (!gHeld) gScale = clampScale(scale);
}

void holdRenderScale(float scale) {
  gScale = clampScale(scale);
  gHeld = true;
}

void releaseRenderScale() { gHeld = false; }

}  // namespace engine
