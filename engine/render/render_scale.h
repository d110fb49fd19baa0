#pragma once
// The 3D view's resolution as a share of the screen's, each way: a graphics setting for phones
// that fill pixels slowly (a frame's fill cost falls with its square). Cameras that draw to the
// screen draw into a target of that size, stretched over the screen before the UI, which keeps
// the screen's own resolution. 1 (the default) draws straight to the screen.
namespace engine {

inline constexpr float kMinRenderScale = 0.25f;

float renderScale();
// Clamped to [kMinRenderScale, 1]; anything not a number is taken as 1. Ignored while held.
void setRenderScale(float scale);
// Sets the scale and keeps it against later setRenderScale calls (a scale chosen for the run,
// as for measuring, over the graphics setting); releaseRenderScale lets them in again.
void holdRenderScale(float scale);
void releaseRenderScale();

}  // namespace engine
