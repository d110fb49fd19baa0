#include "game/bot/bot_sight.h"

#include <cmath>
#include <iterator>

#include "engine/core/scene_object.h"
#include "engine/core/world.h"
#include "engine/physics/physics_world.h"
#include "game/hostiles/armoured_vehicle.h"
#include "game/hostiles/bomber.h"
#include "game/hostiles/enemy.h"

namespace bot {
namespace {

// Above the aim point, the other place tried when cover hides it: a soldier's head over the
// sandbags, a tank's turret.
constexpr float kHigherAim = 0.35f;
// The view's reach for the in-sight measure: the body's turn plus half the camera's width,
// and the fog's far end.
constexpr float kSightHalfAngle = 30.0f + 45.0f;
constexpr float kSightRange = 140.0f;

const engine::TagId* QuarryTags() {
  static const engine::TagId tags[] = {engine::tagId(kQuarries[0].tag), engine::tagId(kQuarries[1].tag),
                                       engine::tagId(kQuarries[2].tag), engine::tagId(kQuarries[3].tag)};
  return tags;
}

}  // namespace

bool Alive(const engine::SceneObject& o) {
  if (const Enemy* e = o.getComponentInParent<Enemy>()) return e->m_EnemyHealth > 0.0f;
  if (const ArmouredVehicle* v = o.getComponentInParent<ArmouredVehicle>()) return v->State() != VehicleStates::DESTROYED;
  if (const Bomber* b = o.getComponentInParent<Bomber>()) return b->State() != Bomber::enumBomberStates::DESTROYED;
  return false;
}

bool Unhidden(engine::World& world, const engine::Vec3& eye, const engine::Vec3& point) {
  engine::PhysicsWorld* physics = engine::PhysicsWorld::of(world);
  engine::RaycastHit hit;
  if (!physics || !physics->linecast(eye, point, engine::kDefaultRaycastLayers, &hit)) return true;
  const engine::SceneObject* o = hit.object;
  return o && (o->getComponentInParent<Enemy>() || o->getComponentInParent<ArmouredVehicle>() ||
               o->getComponentInParent<Bomber>());
}

engine::SceneObject* NextTarget(engine::World& world, const engine::Vec3& eye, engine::Vec3& aimAt,
                                std::vector<engine::SceneObject*>& scratch) {
  engine::SceneObject* best = nullptr;
  float bestScore = 1e9f;
  bool bestSeen = false;
  const engine::TagId* tags = QuarryTags();
  for (size_t i = 0; i < std::size(kQuarries); ++i) {
    const Quarry& q = kQuarries[i];
    world.findAllWithTag(tags[i], scratch);
    for (engine::SceneObject* o : scratch) {
      if (!Alive(*o)) continue;
      engine::Vec3 point = o->position() + engine::Vec3(0.0f, q.aimHeight, 0.0f);
      // Past the view's turn (30 degrees either side of the field) the crosshair cannot reach it.
      engine::Vec3 flat = point - eye;
      if (std::fabs(glm::degrees(std::atan2(flat.x, flat.z))) > kReachDegrees) continue;
      float score = glm::distance(point, eye) * q.distanceWeight;
      // A nearer one in the open is already chosen: nothing farther can beat it.
      if (bestSeen && score >= bestScore) continue;
      bool seen = Unhidden(world, eye, point);
      if (!seen) {
        engine::Vec3 higher = point + engine::Vec3(0.0f, kHigherAim, 0.0f);
        if (Unhidden(world, eye, higher)) {
          point = higher;
          seen = true;
        }
      }
      if (!seen && (bestSeen || score >= bestScore)) continue;
      bestScore = score;
      bestSeen = seen;
      best = o;
      aimAt = point;
    }
  }
  return best;
}

bool AnyInSight(engine::World& world, const engine::Vec3& eye, const engine::Vec3& forward,
                std::vector<engine::SceneObject*>& scratch) {
  const engine::TagId* tags = QuarryTags();
  const float cosLimit = std::cos(glm::radians(kSightHalfAngle));
  for (size_t i = 0; i < std::size(kQuarries); ++i) {
    world.findAllWithTag(tags[i], scratch);
    for (engine::SceneObject* o : scratch) {
      if (!Alive(*o)) continue;
      engine::Vec3 d = o->position() - eye;
      d.y = 0.0f;
      float length = glm::length(d);
      if (length < 0.01f || length > kSightRange) continue;
      if (glm::dot(d / length, forward) < cosLimit) continue;
      if (Unhidden(world, eye, o->position() + engine::Vec3(0.0f, kQuarries[i].aimHeight, 0.0f))) return true;
    }
  }
  return false;
}

}  // namespace bot
