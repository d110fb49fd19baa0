#pragma once
// One hostile bomber. It flies its path (waypoints 0 and 1 are the approach, then it loops over
// waypoints 2 to the last forever), spins its propeller and fires pairs of missiles while the
// current waypoint asks for fire. Shot down at zero health or below, it falls under gravity
// trailing smoke and is removed five seconds later.
#include <span>

#include "engine/core/component.h"
#include "engine/core/field_traits_fwd.h"
#include "engine/core/handle.h"
#include "engine/core/template_ref.h"
#include "game/audio/enum_sounds.h"
#include "game/core/hostile.h"
#include "game/hostiles/aircraft_flight.h"
#include "game/hostiles/vehicle_health_bar.h"

namespace engine {
class Camera;
}
struct Path;

class Bomber : public engine::Component, public Damageable {
 public:
  using enumBomberStates = aircraft::enumAircraftStates;

  float m_BomberSpeed = 5.0f;  // units per second
  const Path* m_BomberPath = nullptr;
  int m_currentWAypointIndex = 0;
  engine::TemplateRef BomberMissiles;
  engine::ObjectRef BombsFiringPosition;
  engine::ObjectRef BombsFiringPosition1;
  engine::ObjectRef muzzleSplash;
  engine::ObjectRef muzzleSplash1;
  engine::ObjectRef propeller;
  float m_BomberHealth = 1500.0f;
  engine::TemplateRef m_smoke;
  EnumSounds m_FireSoundType = EnumSounds::FIRE_HMG;

  void start() override;
  void update() override;
  void onRemove() override;

  void ApplyDamageBomber(float damageAmount);
  HostileFamily DamageFamily() const override { return HostileFamily::Aircraft; }
  void ApplyDamage(float amount) override { ApplyDamageBomber(amount); }
  // Run by name 2.5 s after a hit.
  void BomberImgFadeIn() { healthBar_.Show(false); }
  void BomberFlying();
  void BomberShiftWayPoint();

  enumBomberStates State() const { return m_BomberState; }
  const VehicleHealthBar& HealthBar() const { return healthBar_; }
  engine::SceneObject* Smoke() const { return m_SmokeGenerated.get(); }

 private:
  friend struct BomberFields;
  void BomberBehavior();
  void ShowMuzzles(bool shown);

  enumBomberStates m_BomberState = enumBomberStates::FLYING;
  engine::ObjectRef m_SmokeGenerated;
  engine::Ref<engine::Camera> cam;
  int bulletFired = 0;
  float m_shootTimer = 0.0f;
  VehicleHealthBar healthBar_;
};
