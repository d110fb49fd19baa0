/*
 * Flies the support jet along one path while the battle runs, dropping its payload on the way.
 * AeroplaneFlying moves, turns and drops until the waypoint is near, then hands over to
 * AeroplaneShiftWayPoint, which spends the next frame picking the following waypoint or ending the
 * flight. The path is looked up once in start(), and without one the jet stays where it is.
 */
#include "game/hostiles/aeroplane.h"

#include "engine/core/scene_object.h"
#include "engine/core/type_registry.h"
#include "engine/core/world.h"
#include "game/core/battle_state.h"
#include "game/core/level_data.h"
#include "game/hostiles/vehicle_links.h"

using States = aircraft::enumAircraftStates;

// A friend of the component, so that the private state, drop count and timer can be registered
// too.
struct AeroplaneFields {
  static void reflect(engine::TypeBuilder<Aeroplane>& t) {
    t.field("m_AeroplaneSpeed", &Aeroplane::m_AeroplaneSpeed);
    t.field("m_AeroplaneState", &Aeroplane::m_AeroplaneState);
    t.field("m_currentWAypointIndex", &Aeroplane::m_currentWAypointIndex);
    t.field("AeroplaneBullets", &Aeroplane::AeroplaneBullets);
    t.field("BulletsFiringPositionL", &Aeroplane::BulletsFiringPositionL);
    t.field("BulletsFiringPositionR", &Aeroplane::BulletsFiringPositionR);
    t.field("propeller1", &Aeroplane::propeller1);
    t.field("propeller2", &Aeroplane::propeller2);
    t.field("propeller3", &Aeroplane::propeller3);
    t.field("propeller4", &Aeroplane::propeller4);
    t.field("bulletFired", &Aeroplane::bulletFired);
    t.field("m_shootTimer", &Aeroplane::m_shootTimer);
  }
};

REDOUBT_COMPONENT(Aeroplane) { AeroplaneFields::reflect(t); }

namespace {

constexpr float kPropellerDegreesPerSecond = 750.0f;
constexpr float kTurnDegreesPerSecond = 50.0f;
constexpr float kReachDistance = 1.0f;
constexpr float kDropAt = 2.0f;  // the drop timer runs 10 times as fast as time
// Counting to 2.0 at this rate takes 0.2 s, the least wait between two drops.
constexpr float kDropTimerRate = 10.0f;
constexpr int kSupportPath = 0;

}  // namespace

void Aeroplane::start() {
  const EnvironmentClass* env = vehicle_links::SelectedEnvironment();
  m_AeroplanePath = vehicle_links::PathAt(env ? &env->m_AeroplanePaths : nullptr, kSupportPath, "support jet");
}

void Aeroplane::update() {
  if (battle::Running()) AeroplaneBehavior();
}

void Aeroplane::AeroplaneBehavior() {
  switch (m_AeroplaneState) {
    case States::FLYING: AeroplaneFlying(); break;
    case States::SHIFTWAYPOINT: AeroplaneShiftWayPoint(); break;
    case States::NONE:
    case States::DESTROYED: break;
  }
}

void Aeroplane::AeroplaneFlying() {
  if (!m_AeroplanePath) return;  // logged at the start
  float dt = engine::deltaTime();
  for (const engine::ObjectRef* p : {&propeller1, &propeller2, &propeller3, &propeller4}) {
    aircraft::Spin(p->get(), engine::Vec3(0.0f, 0.0f, kPropellerDegreesPerSecond * dt));
  }
  const WayPoint* wp = vehicle_links::WaypointAt(m_AeroplanePath, m_currentWAypointIndex);
  engine::SceneObject* point = wp ? wp->wayPointLocation.get() : nullptr;
  if (!point) {
    // With no waypoint object to steer for, the jet flies straight on and skips the arrival test
    // and the drops.
    object().translate(engine::Vec3(0.0f, 0.0f, m_AeroplaneSpeed * dt));
    return;
  }
  float distance = aircraft::FlyToward(object(), point->position(), m_AeroplaneSpeed, kTurnDegreesPerSecond * dt, dt);
  // The switch takes effect next frame; a drop due in this one can still happen below.
  if (distance < kReachDistance) m_AeroplaneState = States::SHIFTWAYPOINT;
  // wp cannot be null here, because point was read from it.
  if (bulletFired < wp->bulletsToFire) {
    if (m_shootTimer < kDropAt) {
      m_shootTimer += kDropTimerRate * dt;
    } else {
      // One count covers both sides: a bulletsToFire of 3 means three pairs. It advances even if a
      // firing position is missing, so the series still ends.
      bulletFired += 1;
      for (const engine::ObjectRef* at : {&BulletsFiringPositionL, &BulletsFiringPositionR}) {
        if (engine::SceneObject* p = at->get()) world().instantiate(AeroplaneBullets, p->position(), engine::identityQuat());
      }
      m_shootTimer = 0.0f;
    }
  }
}

void Aeroplane::AeroplaneShiftWayPoint() {
  int n = vehicle_links::WaypointCount(m_AeroplanePath);
  // With 4 waypoints the index runs from 0 to 3, and arriving at 3 ends the flight.
  if (m_currentWAypointIndex < n - 1) {
    m_currentWAypointIndex += 1;
    // Drops are counted per waypoint, and those not made before arrival are forfeited. The timer
    // is left alone, so a wait already begun carries over to the next waypoint.
    bulletFired = 0;
  } else {
    vehicle_links::SupportJetDone();
    world().destroy(&object());
  }
  m_AeroplaneState = States::FLYING;
}
