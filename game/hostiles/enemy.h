#pragma once
// One hostile foot soldier. It walks (or runs) from waypoint to waypoint of its path; at each it
// faces the player and fires the waypoint's bullets, pauses to reload, and goes on; at the end
// of its path it goes back and forth between the last two waypoints. A blocked soldier steps
// aside to a detour point. At zero health it dies, counts once on the soldier spawner and is
// removed five seconds later.
#include "engine/core/component.h"
#include "engine/core/field_traits_fwd.h"
#include "engine/core/handle.h"
#include "engine/core/template_ref.h"
#include "engine/math/types.h"
#include "game/audio/enum_sounds.h"
#include "game/core/hostile.h"

namespace engine {
class Animator;
}
struct Path;

class Enemy : public engine::Component, public Damageable {
 public:
  enum class enumEnemyStates { NONE, IDLE, SHOOTING, MOVING, SHIFTWAYPOINT, DIED, RELOADING, AVOID_COL };

  bool m_IsRunning = true;
  float WalkingSpeed = 1.0f;  // units per second
  float RunningSpeed = 6.0f;  // units per second; also toward a detour point
  float m_EnemyHealth = 100.0f;
  engine::Ref<engine::Animator> AnimatorComponent;
  int m_currentWAypointIndex = 0;
  // The soldier's path in the level data; lives as long as the gameplay scene, as the soldier.
  const Path* m_EnemyPath = nullptr;
  engine::TemplateRef m_GunBullets;
  engine::ObjectRef m_BulletPosition;
  engine::ObjectRef muzzle;
  EnumSounds m_SoundTypeFire = EnumSounds::FIRE_MACHINE_GUN;
  EnumSounds m_SoundTypeDeath = EnumSounds::ENEMY_DEATH;

  void start() override;
  void update() override;

  void ApplyDamageMyEnemy(float damageAmount);
  HostileFamily DamageFamily() const override { return HostileFamily::Soldier; }
  void ApplyDamage(float amount) override { ApplyDamageMyEnemy(amount); }
  void EnemyBehavior();
  void EnemyIdle();
  void EnemyMoving();
  void EnemyShooting();
  void EnemyReloading();
  void ShiftWayPoint();
  // Run by name two seconds after a reload starts.
  void DelayInShiftingWaypoint();

  enumEnemyStates State() const { return m_enemyState; }
  int BulletsFired() const { return bulletFired; }

 private:
  friend struct EnemyFields;
  void AvoidingCollision();
  void CheckAngle();
  void EnemyKilled();
  void SetAnimState(int value);
  // The current waypoint's position; false when the path has none.
  bool CurrentWaypoint(engine::Vec3& out) const;
  void TurnToward(const engine::Vec3& target, float dt);
  engine::Vec3 DetourPoint() const;
  // A ray of `length` from `origin` along `direction` hits a collider other than this soldier's.
  bool RayHits(const engine::Vec3& origin, const engine::Vec3& direction, float length) const;
  void SwitchOffCollider();
  void ShowMuzzle(bool shown);
  void PlaySound(EnumSounds kind);

  enumEnemyStates m_enemyState = enumEnemyStates::IDLE;
  int bulletFired = 0;
  float m_shootTimer = 0.0f;  // seconds since the last shot; kept across states
  engine::Vec3 m_AvoidCollisionPos{0.0f};
  int animState_ = -1;        // last "AnimState" set, to skip repeats
};

template <>
std::span<const char* const> engine::enumNames<Enemy::enumEnemyStates>();
