#pragma once
// What the bot sees and shoots at: the live hostiles by family, whether cover hides a point
// from the eye, the hostile to shoot next, and whether one is in sight at all (the summary's
// in-sight measure).
#include <vector>

#include "engine/math/types.h"

namespace engine {
class SceneObject;
class World;
}  // namespace engine

namespace bot {

// A family the bot shoots at: its tag, the height of the point aimed at over the hostile's
// origin (a soldier's chest), and how much nearer than it is it counts (aircraft fire hardest).
struct Quarry {
  const char* tag;
  float aimHeight;
  float distanceWeight;
};
inline constexpr Quarry kQuarries[] = {{"Flesh", 1.5f, 1.0f}, {"Jeep", 1.0f, 0.8f}, {"Tank", 1.1f, 1.0f}, {"Jet", 0.0f, 0.5f}};

// Degrees either side of the field's forward axis the crosshair can reach: the body's 30
// degree turn plus the aim's tolerance.
inline constexpr float kReachDegrees = 32.5f;

// A soldier not dead, a vehicle or bomber not destroyed.
bool Alive(const engine::SceneObject& o);

// A ray from the eye reaches the point without meeting cover or scenery. A hostile on the way
// (the one aimed at, or another in front of it) hides nothing: there is still one to shoot.
bool Unhidden(engine::World& world, const engine::Vec3& eye, const engine::Vec3& point);

// The live hostile within reach to shoot next, nearest (by the family's weight) first, and the
// point to aim at; null when there is none. One that cover hides wholly (its aim point and a
// little above it) is taken only when none is in the open. `scratch` is reused storage.
engine::SceneObject* NextTarget(engine::World& world, const engine::Vec3& eye, engine::Vec3& aimAt,
                                std::vector<engine::SceneObject*>& scratch);

// A live hostile lies in front of the eye within the view's reach (the body's turn plus half
// the camera's width, nearer than the fog's far end) and its aim point is not hidden.
bool AnyInSight(engine::World& world, const engine::Vec3& eye, const engine::Vec3& forward,
                std::vector<engine::SceneObject*>& scratch);

}  // namespace bot
