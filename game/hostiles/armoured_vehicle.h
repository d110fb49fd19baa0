#pragma once
// What a tank and a jeep share: the waypoint cycle (drive, aim, fire, drop soldiers, drive on;
// at the last waypoint fire forever), the turret that turns toward the player, the floating
// health bar and the destruction (one explosion that outlives the vehicle, smoke that does
// not, removal five seconds later). Each vehicle states its own rules (arrival radius, shot
// interval, detours, bar marker) and fills in what only it does (barrel, firing sound).
#include <span>

#include "engine/core/component.h"
#include "engine/core/field_traits_fwd.h"
#include "engine/core/handle.h"
#include "engine/core/template_ref.h"
#include "engine/core/type_registry.h"
#include "engine/math/types.h"
#include "game/core/hostile.h"
#include "game/hostiles/vehicle_health_bar.h"
#include "game/hostiles/vehicle_links.h"

namespace engine {
class Camera;
}
struct Path;

// The states of a tank and of a jeep, with their numbering.
enum class VehicleStates { NONE, MOVING, AIMING, SHOOTING, SHIFTWAYPOINT, ENEMIESINSTANTIATING, DESTROYED, AVOIDCOLL };

template <>
std::span<const char* const> engine::enumNames<VehicleStates>();

// What sets one vehicle apart from the other.
struct VehicleRules {
  HostileFamily family;
  float arrivalRadius;    // units: within this of the waypoint the vehicle stops to aim
  float shotInterval;     // seconds between shots at a waypoint
  bool detours;           // looks ahead for obstacles and drives round them
  int marker[3];          // child path from the root to the point the bar floats over
  float barLift;          // pixels above the marker's screen point
  const char* fadeMethod; // scheduled by name to hide the bar after a hit
};

class ArmouredVehicle : public engine::Component, public Damageable {
 public:
  engine::ObjectRef m_turret;
  engine::ObjectRef muzzleSplash;
  engine::ObjectRef EnemyInstantiatingPoint;
  int m_currentWAypointIndex = 0;
  engine::TemplateRef m_Explosion;
  engine::TemplateRef m_smoke;

  void start() override;
  void update() override;
  void onRemove() override;

  void ShiftWayPoint();
  void InstantiateEnemies();

  HostileFamily DamageFamily() const override { return rules_->family; }

  VehicleStates State() const { return state_; }
  const VehicleHealthBar& HealthBar() const { return healthBar_; }
  engine::SceneObject* Explosion() const { return m_explosionGenerated.get(); }

 protected:

  explicit ArmouredVehicle(const VehicleRules& rules) : rules_(&rules) {}
  ArmouredVehicle(const ArmouredVehicle&) = default;

  // The vehicle's own names for the shared state.
  virtual float& Speed() = 0;
  virtual float& Health() = 0;
  virtual const Path*& OwnPath() = 0;
  virtual const std::vector<Path>* PathList(const EnvironmentClass& env) const = 0;
  virtual const engine::ObjectRef& ShellPosition() const = 0;
  virtual const engine::TemplateRef& Shell() const = 0;
  // Turns what it aims with toward the player, once per aiming frame.
  virtual void AimAtPlayer(float dt) = 0;
  // After a shot leaves (the tank's firing sound).
  virtual void OnShotFired() {}
  virtual void CreateReferences() = 0;

  // The damage steps the two share.
  void TakeDamage(float damageAmount);
  // Hides the bar: the body of the fade scheduled by name.
  void HideHealthBar() { healthBar_.Show(false); }

  // The turret turns by yaw only, along the shorter arc toward the reference's yaw.
  void TurretRotation(float dt);
  engine::SceneObject* CreateReference(const engine::ObjectRef& at, const char* name);

  template <class P>
  static void reflectShared(engine::TypeBuilder<P>& t, const char* stateName) {
    t.field(stateName, static_cast<VehicleStates P::*>(&ArmouredVehicle::state_));
    t.field("m_turret", static_cast<engine::ObjectRef P::*>(&ArmouredVehicle::m_turret));
    t.field("muzzleSplash", static_cast<engine::ObjectRef P::*>(&ArmouredVehicle::muzzleSplash));
    t.field("EnemyInstantiatingPoint", static_cast<engine::ObjectRef P::*>(&ArmouredVehicle::EnemyInstantiatingPoint));
    t.field("m_currentWAypointIndex", static_cast<int P::*>(&ArmouredVehicle::m_currentWAypointIndex));
    t.field("m_Explosion", static_cast<engine::TemplateRef P::*>(&ArmouredVehicle::m_Explosion));
    t.field("m_smoke", static_cast<engine::TemplateRef P::*>(&ArmouredVehicle::m_smoke));
    t.field("m_TimerCount", static_cast<float P::*>(&ArmouredVehicle::m_TimerCount));
    t.field("bulletFired", static_cast<int P::*>(&ArmouredVehicle::bulletFired));
    t.field("m_shootTimer", static_cast<float P::*>(&ArmouredVehicle::m_shootTimer));
  }

  VehicleStates state_ = VehicleStates::NONE;
  engine::ObjectRef m_turretReference;
  engine::ObjectRef m_explosionGenerated;
  engine::ObjectRef m_SmokeGenerated;
  engine::Ref<engine::Camera> cam;
  float m_TimerCount = 0.0f;
  engine::Vec3 m_AvoidCollisionPos{0.0f};
  int bulletFired = 0;
  float m_shootTimer = 0.0f;  // seconds since the last shot; kept across states
  VehicleHealthBar healthBar_;

 private:
  void Behaviour();
  void Moving();
  void AvoidColl();
  void Aiming();
  void Shooting();
  void PlaceHealthBar();
  void ShowMuzzle(bool shown);
  const WayPoint* CurrentWaypoint() const;
  void SteerToward(const engine::Vec3& target, float maxDegrees);
  engine::Vec3 DetourPoint() const;

  const VehicleRules* rules_;
};
