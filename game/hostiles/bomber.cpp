/*
 * Runs a bomber as a small state machine stepped once per frame while the battle is running.
 * Flying moves it toward its current waypoint and runs the salvo cycle; arrival switches the
 * state, and the next frame's step picks the next waypoint and returns to flying. Damage arrives
 * outside this loop: it drives the health bar and, at zero, hands the aircraft to gravity. The
 * path and the bar are set up at start, before the first update uses them.
 */
#include "game/hostiles/bomber.h"

#include "engine/core/scene_object.h"
#include "engine/core/type_registry.h"
#include "engine/core/world.h"
#include "engine/physics/rigidbody.h"
#include "engine/render/camera.h"
#include "game/core/battle_state.h"
#include "game/audio/sounds_manager.h"
#include "game/core/level_data.h"

using States = aircraft::enumAircraftStates;

// A friend of Bomber, so it can register the private state, salvo count and timer beside the
// public fields.
struct BomberFields {
  static void reflect(engine::TypeBuilder<Bomber>& t) {
    t.field("m_BomberSpeed", &Bomber::m_BomberSpeed);
    t.field("m_BomberState", &Bomber::m_BomberState);
    t.field("m_currentWAypointIndex", &Bomber::m_currentWAypointIndex);
    t.field("BomberMissiles", &Bomber::BomberMissiles);
    t.field("BombsFiringPosition", &Bomber::BombsFiringPosition);
    t.field("BombsFiringPosition1", &Bomber::BombsFiringPosition1);
    t.field("muzzleSplash", &Bomber::muzzleSplash);
    t.field("muzzleSplash1", &Bomber::muzzleSplash1);
    t.field("propeller", &Bomber::propeller);
    t.field("m_BomberHealth", &Bomber::m_BomberHealth);
    t.field("m_smoke", &Bomber::m_smoke);
    t.field("m_FireSoundType", &Bomber::m_FireSoundType);
    t.field("bulletFired", &Bomber::bulletFired);
    t.field("m_shootTimer", &Bomber::m_shootTimer);
    t.method("ApplyDamageBomber", &Bomber::ApplyDamageBomber);
    t.method("BomberImgFadeIn", &Bomber::BomberImgFadeIn);
  }
};

REDOUBT_COMPONENT(Bomber) { BomberFields::reflect(t); }

namespace {

constexpr float kPropellerDegreesPerSecond = 750.0f;
constexpr float kTurnDegreesPerSecond = 100.0f;
constexpr float kReachDistance = 1.0f;
constexpr float kSalvoAt = 0.4f;      // the salvo timer runs 5 times as fast as time
constexpr float kSalvoTimerRate = 5.0f;
constexpr int kLoopStart = 2;         // waypoints 0 and 1 are the approach
constexpr float kBarLift = 25.0f;     // pixels
constexpr float kBarHideDelay = 2.5f;
// At one salvo per 0.08 s, 5 s of flight holds 62.5 salvos, or 125 missiles, which 128 covers.
constexpr int kMissilesAhead = 128;  // two a salvo, salvos 0.08 s apart, each flying up to 5 s
constexpr float kWreckMass = 5.0f;
constexpr float kRemoveAfterShotDown = 5.0f;

}  // namespace

void Bomber::start() {
  const EnvironmentClass* env = vehicle_links::SelectedEnvironment();
  m_BomberPath = vehicle_links::PathAt(env ? &env->m_AeroplanePaths : nullptr,
                                       vehicle_links::SpawnedPathIndex(HostileFamily::Aircraft), object().name().c_str());
  cam = engine::Ref<engine::Camera>(engine::Camera::main());
  healthBar_.Create(HostileFamily::Aircraft);
  // Salvos grow along the path: the missiles for a full sky of bombers are made up front.
  world().reserveCopies(BomberMissiles, kMissilesAhead);
}

void Bomber::update() {
  if (!battle::Running()) return;
  // Moves first, so the bar is placed over this frame's position.
  BomberBehavior();
  const engine::SceneObject* marker = object().child(2);
  healthBar_.Place(cam.get(), marker ? marker->child(0) : nullptr, kBarLift);
}

void Bomber::onRemove() { healthBar_.Remove(); }

void Bomber::BomberBehavior() {
  switch (m_BomberState) {
    case States::FLYING: BomberFlying(); break;
    case States::SHIFTWAYPOINT: BomberShiftWayPoint(); break;
    case States::DESTROYED:
      // The smoke follows the falling wreck.
      if (engine::SceneObject* smoke = m_SmokeGenerated.get()) smoke->setPosition(object().position());
      break;
    case States::NONE: break;
  }
}

void Bomber::BomberFlying() {
  // Without a path (a scene-data error, logged at the start) the bomber stays where it is.
  if (m_BomberHealth <= 0.0f || !m_BomberPath) return;
  float dt = engine::deltaTime();
  aircraft::Spin(propeller.get(), engine::Vec3(0.0f, kPropellerDegreesPerSecond * dt, 0.0f));
  const WayPoint* wp = vehicle_links::WaypointAt(m_BomberPath, m_currentWAypointIndex);
  engine::SceneObject* point = wp ? wp->wayPointLocation.get() : nullptr;
  // Without a waypoint object it flies on along z, neither turning nor firing; the arrival test
  // below is skipped, so the state stays FLYING.
  if (!point) {
    object().translate(engine::Vec3(0.0f, 0.0f, m_BomberSpeed * dt));
    return;
  }
  float distance = aircraft::FlyToward(object(), point->position(), m_BomberSpeed, kTurnDegreesPerSecond * dt, dt);
  if (distance < kReachDistance) m_BomberState = States::SHIFTWAYPOINT;
  // bulletFired counts salvos, not missiles. Once the quota is met the count returns to zero and
  // the cycle begins again: a quota of 3 gives three salvos, one frame for the reset, then three
  // more until the waypoint changes. A quota of 0 lands here every frame and does not fire.
  if (bulletFired >= wp->bulletsToFire) {
    ShowMuzzles(false);
    bulletFired = 0;
  } else if (m_shootTimer < kSalvoAt) {
    ShowMuzzles(false);
    // With 1/60 s frames the timer gains 0.083 per frame, passes 0.4 on the fifth and the salvo
    // leaves on the sixth, 0.1 s after the last.
    m_shootTimer += kSalvoTimerRate * dt;
  } else {
    vehicle_links::PointHitIndicatorAt(object());
    bulletFired += 1;
    if (SoundsManager* s = SoundsManager::Instance()) s->PlaySound(m_FireSoundType, s->m_SoundSourceWeapon, s->m_WeaponSounds);
    ShowMuzzles(true);
    for (const engine::ObjectRef* at : {&BombsFiringPosition, &BombsFiringPosition1}) {
      if (engine::SceneObject* p = at->get()) world().instantiate(BomberMissiles, p->position(), engine::identityQuat());
    }
    m_shootTimer = 0.0f;
  }
}

void Bomber::BomberShiftWayPoint() {
  if (m_BomberHealth <= 0.0f) return;
  int n = vehicle_links::WaypointCount(m_BomberPath);
  // With six waypoints the index runs 0 to 5, then 2 to 5 again.
  if (m_currentWAypointIndex < n - 1) {
    m_currentWAypointIndex += 1;
    bulletFired = 0;
  } else {
    m_currentWAypointIndex = kLoopStart;
  }
  m_BomberState = States::FLYING;
}

void Bomber::ApplyDamageBomber(float damageAmount) {
  m_BomberHealth -= damageAmount;
  if (healthBar_.Exists()) {
    healthBar_.Show(true);
    // 2.5 s after the latest hit, as for the tank and the jeep.
    cancelInvoke("BomberImgFadeIn");
    invoke("BomberImgFadeIn", kBarHideDelay);
    healthBar_.SetValue(m_BomberHealth);
  }
  // Unlike a tank or a jeep, exactly 0 already shoots it down.
  if (m_BomberHealth > 0.0f) return;
  healthBar_.Show(false);
  ShowMuzzles(false);
  // Hits on the falling wreck stop here, so the kill, the smoke and the removal happen once.
  if (m_BomberState == States::DESTROYED) return;
  m_BomberState = States::DESTROYED;
  if (engine::Rigidbody* body = getComponent<engine::Rigidbody>()) {
    body->useGravity = true;
    body->mass = kWreckMass;
    // A body at rest may be asleep, and the physics step would leave it hanging despite the
    // gravity.
    body->wakeUp();
  }
  battle::recordKill(HostileFamily::Aircraft);
  // At the template's own placement; the per-frame handler moves it onto the wreck.
  m_SmokeGenerated = world().instantiate(m_smoke);
  world().destroy(&object(), kRemoveAfterShotDown);
}

void Bomber::ShowMuzzles(bool shown) {
  for (const engine::ObjectRef* m : {&muzzleSplash, &muzzleSplash1}) {
    // Called on nearly every flying frame, so the flash is switched just when its state changes.
    engine::SceneObject* o = m->get();
    if (o && o->activeSelf() != shown) o->setActive(shown);
  }
}
