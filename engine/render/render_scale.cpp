#include "engine/render/render_scale.h"

#include <algorithm>
#include <cmath>

namespace engine {
namespace {
float gScale = 1.0f;
}

float renderScale() { return gScale; }

void setRenderScale(float scale) { gScale = std::isfinite(scale) ? std::clamp(scale, kMinRenderScale, 1.0f) : 1.0f; }

}  // namespace engine
