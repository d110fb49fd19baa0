/*
 * Adds one frame and its delta time per update, and registers the totals and their setters under
 * names for lookup.
 */
#include "engine/app/frame_stats.h"

#include "engine/core/world.h"

namespace engine {

REDOUBT_COMPONENT(FrameStats) {
  t.field("frames", &FrameStats::frames);
  t.field("seconds", &FrameStats::seconds);
  t.method("Reset", &FrameStats::Reset);
  t.method("SetFrames", &FrameStats::SetFrames);
}

void FrameStats::update() {
  ++frames;
  seconds += deltaTime();
}

void FrameStats::Reset() {
  frames = 0;
  seconds = 0.0f;
}

}  // namespace engine
