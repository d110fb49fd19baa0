#pragma once
// What the page (and a test driving the browser) may ask of the running game, as functions
// exported to JavaScript: run a scenario script beside the player's input, read its outcome,
// find a widget on the page and read a member of an object. The page script runs at the start
// of each frame, where a headless run's script would.
#include "engine/render/render_stats.h"

namespace engine {

void runPageScript();
void setPagePixelRatio(double ratio);
// Counts frames, the time between them and the time the game spent on each (milliseconds
// since the page opened, at the frame's start and at its end).
void pageFrameBegan(double nowMs);
void setPageFrameStats(const RenderStats& stats, double nowMs);

}  // namespace engine
