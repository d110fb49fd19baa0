/*
 * Runs an armoured vehicle as a state machine, one step per frame of play: drive to a waypoint,
 * aim for its stay time, fire, drop soldiers, move on. Each state's method chooses the next state,
 * which acts from the following frame. TakeDamage stands outside that cycle and can end it from
 * any state. What differs between vehicles comes through rules_ and accessors such as Speed(),
 * Health() and Shell(), while start() has to find the path before any state can act.
 */
#include "game/hostiles/armoured_vehicle.h"

#include <algorithm>
#include <cmath>

#include "engine/core/scene_object.h"
#include "engine/core/world.h"
#include "engine/math/rotation.h"
#include "engine/physics/physics_world.h"
#include "engine/render/camera.h"
#include "game/core/battle_state.h"
#include "game/core/level_data.h"

template <>
std::span<const char* const> engine::enumNames<VehicleStates>() {
  static constexpr const char* kNames[] = {"NONE",          "MOVING",   "AIMING",   "SHOOTING", "SHIFTWAYPOINT",
                                           "ENEMIESINSTANTIATING", "DESTROYED", "AVOIDCOLL"};
  return kNames;
}

namespace {

constexpr float kSteerDegreesPerSecond = 50.0f;
constexpr float kDetourTurnDegreesPerSecond = 200.0f;
constexpr float kLookAheadHeight = 1.0f;
constexpr float kLookAheadLength = 10.0f;
constexpr float kDetourReached = 0.1f;
constexpr float kBarHideDelay = 2.5f;       // seconds after a hit
constexpr float kRemoveAfterDestroyed = 5.0f;

// The signed difference from a to b in degrees, in [-180, 180): the shorter way round.
float ShorterArc(float a, float b) {
  // fmod leaves a value between -360 and 360, so one correction is enough: from 350 to 10 the raw
  // -340 becomes 20. A difference of exactly 180 becomes -180.
  float d = std::fmod(b - a, 360.0f);
  if (d < -180.0f) d += 360.0f;
  if (d >= 180.0f) d -= 360.0f;
  return d;
}

}  // namespace

void ArmouredVehicle::start() {
  const EnvironmentClass* env = vehicle_links::SelectedEnvironment();
  OwnPath() = vehicle_links::PathAt(env ? PathList(*env) : nullptr, vehicle_links::SpawnedPathIndex(rules_->family),
                                    object().name().c_str());
  cam = engine::Ref<engine::Camera>(engine::Camera::main());
  CreateReferences();
  healthBar_.Create(rules_->family);
}

void ArmouredVehicle::update() {
  // Outside play the health bar is not repositioned either.
  if (!battle::Running()) return;
  // The vehicle moves first, so that the bar is placed from this frame's position.
  Behaviour();
  PlaceHealthBar();
}

void ArmouredVehicle::onRemove() { healthBar_.Remove(); }

void ArmouredVehicle::Behaviour() {
  // Without a path (a scene-data error, logged at the start) the vehicle stays where it is.
  if (!OwnPath()) return;
  switch (state_) {
    case VehicleStates::NONE: state_ = VehicleStates::MOVING; break;
    case VehicleStates::MOVING: Moving(); break;
    case VehicleStates::AVOIDCOLL: AvoidColl(); break;
    case VehicleStates::AIMING: Aiming(); break;
    case VehicleStates::SHOOTING: Shooting(); break;
    case VehicleStates::ENEMIESINSTANTIATING: InstantiateEnemies(); break;
    case VehicleStates::SHIFTWAYPOINT: ShiftWayPoint(); break;
    case VehicleStates::DESTROYED: break;
  }
}

const WayPoint* ArmouredVehicle::CurrentWaypoint() const {
  // The cast is needed because OwnPath() is not const; the path is only read here.
  return vehicle_links::WaypointAt(const_cast<ArmouredVehicle*>(this)->OwnPath(), m_currentWAypointIndex);
}

void ArmouredVehicle::SteerToward(const engine::Vec3& target, float maxDegrees) {
  engine::Vec3 d = target - object().position();
  // A target at the vehicle's own position gives no direction to normalize, so the heading is
  // kept.
  if (glm::dot(d, d) < 1e-12f) return;
  engine::Quat want = engine::lookRotation(glm::normalize(d));
  object().setRotation(engine::rotateToward(object().rotation(), want, maxDegrees));
}

engine::Vec3 ArmouredVehicle::DetourPoint() const {
  // The y component of the rotation quaternion taken as radians, and 4 along x but 8 along z,
  // as vehicles have always picked their detours.
  float theta = object().rotation().y + 1.5707964f;
  engine::Vec3 p = object().position();
  // For a y component of 0, theta is a quarter turn: the sine is 1 and the cosine about 0, so the
  // point lies 4 units along world +x at the same height.
  return engine::Vec3(p.x + 4.0f * std::sin(theta), p.y, p.z + 8.0f * std::cos(theta));
}

void ArmouredVehicle::Moving() {
  float dt = engine::deltaTime();
  engine::SceneObject& self = object();
  self.translate(engine::Vec3(0.0f, 0.0f, Speed() * dt));
  if (rules_->detours) {
    engine::PhysicsWorld* physics = engine::PhysicsWorld::of(world());
    // The ray starts 1 unit above the vehicle's position and looks 10 units along its forward
    // axis, after this frame's move.
    engine::Vec3 origin = self.position() + engine::Vec3(0.0f, kLookAheadHeight, 0.0f);
    if (physics && physics->raycast(origin, self.forward(), kLookAheadLength)) {
      // The point is fixed once, in world space; AvoidColl heads for it and does not choose
      // another on the way.
      m_AvoidCollisionPos = DetourPoint();
      state_ = VehicleStates::AVOIDCOLL;
    }
  }
  const WayPoint* wp = CurrentWaypoint();
  engine::SceneObject* point = wp ? wp->wayPointLocation.get() : nullptr;
  // With no waypoint object the vehicle keeps driving straight and does not arrive.
  if (!point) return;
  engine::Vec3 target = point->position();
  SteerToward(target, kSteerDegreesPerSecond * dt);
  // This test also runs in a frame that has just chosen a detour, and arrival then wins: the
  // vehicle aims instead of going round.
  if (glm::distance(self.position(), target) < rules_->arrivalRadius) state_ = VehicleStates::AIMING;
}

void ArmouredVehicle::AvoidColl() {
  if (Health() < 0.0f) {
    state_ = VehicleStates::DESTROYED;
    return;
  }
  float dt = engine::deltaTime();
  engine::SceneObject& self = object();
  // Unlike Moving, this goes straight to the point whatever the heading, and moveToward stops on
  // it. The vehicle therefore cannot circle the small arrival radius.
  self.setPosition(engine::moveToward(self.position(), m_AvoidCollisionPos, Speed() * dt));
  SteerToward(m_AvoidCollisionPos, kDetourTurnDegreesPerSecond * dt);
  // It aims, fires and drops for the avoided waypoint where it stands, then goes on.
  if (glm::distance(self.position(), m_AvoidCollisionPos) < kDetourReached) state_ = VehicleStates::AIMING;
}

void ArmouredVehicle::Aiming() {
  const WayPoint* wp = CurrentWaypoint();
  // Without a waypoint the stay is 0, so the vehicle goes on to SHOOTING at once.
  float stay = wp ? static_cast<float>(wp->stayTime) : 0.0f;
  if (m_TimerCount < stay) {
    float dt = engine::deltaTime();
    AimAtPlayer(dt);
    m_TimerCount += dt;
  } else {
    // Cleared so that the next waypoint gets its full stay time.
    m_TimerCount = 0.0f;
    state_ = VehicleStates::SHOOTING;
  }
}

void ArmouredVehicle::TurretRotation(float dt) {
  engine::SceneObject* turret = m_turret.get();
  engine::SceneObject* reference = m_turretReference.get();
  engine::Vec3 player;
  if (!turret || !reference || !vehicle_links::PlayerPosition(player)) return;
  // The helper takes the exact bearing to the player, and only its yaw is passed on, so the turret
  // keeps its own pitch and roll.
  reference->lookAt(player);
  engine::Vec3 e = turret->eulerAngles();
  float r = reference->eulerAngles().y;
  float t = std::clamp(dt, 0.0f, 1.0f);
  // Turns by a share of the remaining angle, slowing as it lines up: from 350 towards 10 with dt
  // 0.02 the step is 20 * 0.02 = 0.4 degrees. Limiting t to 1 prevents overshoot on a very long
  // frame.
  turret->setEulerAngles(engine::Vec3(e.x, e.y + ShorterArc(e.y, r) * t, e.z));
}

engine::SceneObject* ArmouredVehicle::CreateReference(const engine::ObjectRef& at, const char* name) {
  engine::SceneObject* part = at.get();
  if (!part) return nullptr;
  // Made a child of the vehicle, so it travels along with the part whose position it takes.
  engine::SceneObject* ref = world().createObject(name, &object());
  ref->setPosition(part->position());
  return ref;
}

void ArmouredVehicle::Shooting() {
  const WayPoint* wp = CurrentWaypoint();
  // Without a waypoint there is nothing to fire, and the state passes straight on.
  int toFire = wp ? wp->bulletsToFire : 0;
  if (bulletFired < toFire) {
    if (m_shootTimer < rules_->shotInterval) {
      m_shootTimer += engine::deltaTime();
      // Puts out the flash of the previous shot on the first waiting frame.
      ShowMuzzle(false);
    } else {
      vehicle_links::PointHitIndicatorAt(object());
      // Counted whether or not a shell position exists, so that the series always comes to an end.
      bulletFired += 1;
      OnShotFired();
      ShowMuzzle(true);
      if (engine::SceneObject* at = ShellPosition().get()) {
        // The shell aims itself at the player and costs him its damage at launch.
        world().instantiate(Shell(), at->position(), engine::identityQuat());
      }
      m_shootTimer = 0.0f;
    }
  } else {
    ShowMuzzle(false);
    state_ = VehicleStates::ENEMIESINSTANTIATING;
    // Every series starts from zero, including the repeated ones at the last waypoint.
    bulletFired = 0;
  }
}

void ArmouredVehicle::InstantiateEnemies() {
  const WayPoint* wp = CurrentWaypoint();
  // One soldier per frame, until the level's kind-2 count reaches the waypoint's number.
  if (!wp || !vehicle_links::DropSoldier(wp->EnemiesToInstantiate, EnemyInstantiatingPoint.get())) {
    state_ = VehicleStates::SHIFTWAYPOINT;
  }
}

void ArmouredVehicle::ShiftWayPoint() {
  int n = vehicle_links::WaypointCount(OwnPath());
  // With 3 waypoints the index goes 0, 1, 2 and then stays at 2.
  if (m_currentWAypointIndex < n - 1) {
    m_currentWAypointIndex += 1;
    state_ = VehicleStates::MOVING;
  } else {
    // At the last waypoint: fire, drop and fire again, without aiming.
    state_ = VehicleStates::SHOOTING;
  }
}

void ArmouredVehicle::TakeDamage(float damageAmount) {
  Health() -= damageAmount;
  if (healthBar_.Exists()) {
    healthBar_.SetValue(Health());
    healthBar_.Show(true);
    // The bar hides 2.5 s after the latest hit: a fade left from an earlier hit would blink it
    // off and on under steady fire.
    cancelInvoke(rules_->fadeMethod);
    invoke(rules_->fadeMethod, kBarHideDelay);
  }
  // Exactly 0 still stands; the next hit destroys.
  if (Health() >= 0.0f) return;
  // Undoes the Show above, both for the destroying hit and for later hits on the wreck.
  healthBar_.Show(false);
  // The wreck remains for 5 s and can be hit again; returning here keeps one vehicle from counting
  // as several kills.
  if (state_ == VehicleStates::DESTROYED) return;
  ShowMuzzle(false);
  state_ = VehicleStates::DESTROYED;
  battle::recordKill(rules_->family);
  // Smoke is made only together with an explosion, and neither is made when no explosion template
  // is set.
  if (m_Explosion && m_explosionGenerated.isNull()) {
    engine::SceneObject* explosion = world().instantiate(m_Explosion, &object());
    m_explosionGenerated = explosion;
    m_SmokeGenerated = world().instantiate(m_smoke, &object());
    // The explosion outlives the wreck; the smoke goes with it.
    if (explosion) explosion->setParent(nullptr, true);
  }
  // Until removal update() still runs, but DESTROYED makes Behaviour do nothing.
  world().destroy(&object(), kRemoveAfterDestroyed);
}

void ArmouredVehicle::PlaceHealthBar() {
  const engine::SceneObject* marker = &object();
  // Walks down the hierarchy one child index at a time: indices 2 and 0 would mean the first child
  // of the third child. Once a child is missing, the marker stays null for the remaining steps.
  for (int index : rules_->marker) marker = marker ? marker->child(index) : nullptr;
  healthBar_.Place(cam.get(), marker, rules_->barLift);
}

void ArmouredVehicle::ShowMuzzle(bool shown) {
  engine::SceneObject* m = muzzleSplash.get();
  // Shooting calls this every frame, so setActive is limited to real changes.
  if (m && m->activeSelf() != shown) m->setActive(shown);
}
