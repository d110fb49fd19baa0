/*
 * Drives a foot soldier through a state machine, one handler per frame while the battle runs: a
 * handler changes m_enemyState and the next frame's step acts on it. The usual round is moving,
 * shooting, reloading, shifting to the next waypoint and moving again, with a detour state when a
 * ray ahead meets an obstacle. The reload pause is spent in NONE and ended by a method scheduled
 * by name. Damage comes from outside the loop and ends the round in DIED. The path is chosen at
 * start from what the spawner left in its fields.
 */
#include "game/hostiles/enemy.h"

#include <cmath>

#include "engine/anim/animator.h"
#include "engine/core/log.h"
#include "engine/core/scene_object.h"
#include "engine/core/type_registry.h"
#include "engine/core/world.h"
#include "engine/math/rotation.h"
#include "engine/physics/capsule_collider.h"
#include "engine/physics/physics_world.h"
#include "game/audio/sounds_manager.h"
#include "game/core/battle_state.h"
#include "game/core/environment_manager.h"
#include "game/level/game_manager.h"
#include "game/hostiles/enemy_manager.h"
#include "game/menus/menu_manager.h"
#include "game/player/camera_manager.h"
#include "game/hud/ui_manager.h"

using States = Enemy::enumEnemyStates;

template <>
std::span<const char* const> engine::enumNames<States>() {
  // Indexed by the enumerator's value, so the order must match the enum in the class.
  static constexpr const char* kNames[] = {"NONE",          "IDLE", "SHOOTING",  "MOVING",
                                           "SHIFTWAYPOINT", "DIED", "RELOADING", "AVOID_COL"};
  return kNames;
}

struct EnemyFields {
  static States Enemy::*state() { return &Enemy::m_enemyState; }
  static int Enemy::*bulletFired() { return &Enemy::bulletFired; }
  static float Enemy::*shootTimer() { return &Enemy::m_shootTimer; }
};

namespace {

// A soldier needs a bullet and the point it leaves from to fire at all.
void CheckSoldier(const Enemy& e, const engine::CheckReporter& report) {
  if (e.m_GunBullets.root.isNull()) report("m_GunBullets", "needs a bullet template");
  if (e.m_BulletPosition.isNull()) report("m_BulletPosition", "needs the point bullets leave from");
}

}  // namespace

REDOUBT_COMPONENT(Enemy) {
  t.check(&CheckSoldier);
  t.field("m_enemyState", EnemyFields::state());
  t.field("m_IsRunning", &Enemy::m_IsRunning);
  t.field("WalkingSpeed", &Enemy::WalkingSpeed);
  t.field("RunningSpeed", &Enemy::RunningSpeed);
  t.field("m_EnemyHealth", &Enemy::m_EnemyHealth);
  t.field("m_currentWAypointIndex", &Enemy::m_currentWAypointIndex);
  t.field("m_GunBullets", &Enemy::m_GunBullets);
  t.field("m_BulletPosition", &Enemy::m_BulletPosition);
  t.field("muzzle", &Enemy::muzzle);
  t.field("m_SoundTypeFire", &Enemy::m_SoundTypeFire);
  t.field("m_SoundTypeDeath", &Enemy::m_SoundTypeDeath);
  t.field("bulletFired", EnemyFields::bulletFired());
  t.field("m_shootTimer", EnemyFields::shootTimer());
  t.method("ApplyDamageMyEnemy", &Enemy::ApplyDamageMyEnemy);
  // invoke in EnemyReloading finds this method by its registered name; the two strings must stay
  // equal.
  t.method("DelayInShiftingWaypoint", &Enemy::DelayInShiftingWaypoint);
}

namespace {

constexpr float kTurnDegreesPerSecond = 250.0f;
constexpr float kReachDistance = 0.5f;
constexpr float kDetourWaypointDistance = 4.0f;
constexpr float kRayLength = 3.0f;
constexpr float kShotInterval = 0.1f;  // seconds
constexpr float kReloadPause = 2.0f;   // seconds
constexpr float kRemoveAfterDeath = 5.0f;

// Path 4 of the soldier path list is reserved for soldiers dropped by vehicles.
constexpr size_t kDroppedSoldierPath = 4;

}  // namespace

void Enemy::start() {
  EnemyManager* spawner = EnemyManager::instance.get();
  EnvironmentManager* env = EnvironmentManager::instance.get();
  size_t index = 0;
  if (spawner && spawner->m_EnemyGeneratedFromTank) {
    index = kDroppedSoldierPath;
    // The flag serves one soldier: cleared here, it lets the next one take the path in p1.
    spawner->m_EnemyGeneratedFromTank = false;
  } else if (spawner && spawner->p1 >= 0) {
    index = static_cast<size_t>(spawner->p1);
  }
  const auto* paths = env && env->m_selectedEnvironment ? &env->m_selectedEnvironment->m_enemyPaths : nullptr;
  if (paths && index < paths->size()) {
    // Points into the level's vector, so that list must not grow or shrink while soldiers live.
    m_EnemyPath = &(*paths)[index];
  } else {
    engine::logWarning("Enemy ", object().name(), ": no soldier path ", index, "; the soldier stays where it is");
  }
  AnimatorComponent = engine::Ref<engine::Animator>(getComponentInChildren<engine::Animator>());
}

void Enemy::update() {
  if (battle::Running()) EnemyBehavior();
}

void Enemy::EnemyBehavior() {
  switch (m_enemyState) {
    case States::IDLE: EnemyIdle(); break;
    case States::MOVING: EnemyMoving(); break;
    case States::SHOOTING: EnemyShooting(); break;
    case States::RELOADING: EnemyReloading(); break;
    case States::SHIFTWAYPOINT: ShiftWayPoint(); break;
    case States::AVOID_COL: AvoidingCollision(); break;
    case States::NONE:
    case States::DIED: break;
  }
}

void Enemy::SetAnimState(int value) {
  if (value == animState_) return;
  // The value is remembered once an animator has received it; without one, the next call tries
  // again. The initial -1 lets a first 0 through.
  if (engine::Animator* a = AnimatorComponent.get()) {
    a->SetInteger("AnimState", value);
    animState_ = value;
  }
}

bool Enemy::CurrentWaypoint(engine::Vec3& out) const {
  // out is left untouched on every false return, so callers test the result before using it.
  if (!m_EnemyPath || m_currentWAypointIndex < 0 ||
      m_currentWAypointIndex >= static_cast<int>(m_EnemyPath->m_wayPointList.size())) {
    return false;
  }
  engine::SceneObject* point = m_EnemyPath->m_wayPointList[static_cast<size_t>(m_currentWAypointIndex)].wayPointLocation.get();
  if (!point) return false;
  out = point->position();
  return true;
}

void Enemy::TurnToward(const engine::Vec3& target, float dt) {
  engine::Vec3 d = target - object().position();
  // Standing on the target: no direction to turn to, keep the facing.
  if (glm::dot(d, d) < 1e-12f) return;
  engine::Quat want = engine::lookRotation(glm::normalize(d));
  // At 250 degrees per second a half turn takes 0.72 s. The direction keeps its height difference,
  // so a target higher or lower also tilts the soldier.
  object().setRotation(engine::rotateToward(object().rotation(), want, kTurnDegreesPerSecond * dt));
}

engine::Vec3 Enemy::DetourPoint() const {
  // The y component of the rotation quaternion taken as radians, as the soldiers always did.
  float theta = object().rotation().y + 1.5707964f;
  engine::Vec3 p = object().position();
  // The point is 4 units away at the soldier's own height. Facing +z, y is 0 and theta is 90
  // degrees: the offset is (4, 0, 0). Turned 90 degrees, y is 0.707 and theta 2.278 radians: the
  // offset is (3.04, 0, -2.60).
  return engine::Vec3(p.x + 4.0f * std::sin(theta), p.y, p.z + 4.0f * std::cos(theta));
}

void Enemy::EnemyIdle() {
  if (m_EnemyHealth <= 0.0f) return;
  MenuManager* menu = MenuManager::instance.get();
  // Runs for one frame. With no live gameplay panel the soldier ends in NONE, a state update does
  // nothing in.
  m_enemyState = menu && menu->m_PnlGamePlay.alive() ? States::MOVING : States::NONE;
  SetAnimState(0);
}

void Enemy::EnemyMoving() {
  // A soldier killed during its reload pause can still be moved on by the scheduled
  // DelayInShiftingWaypoint; through ShiftWayPoint it arrives here and is put back in DIED without
  // a second kill.
  if (m_EnemyHealth <= 0.0f) {
    m_enemyState = States::DIED;
    return;
  }
  engine::Vec3 waypoint;
  if (!CurrentWaypoint(waypoint)) return;
  float dt = engine::deltaTime();
  SetAnimState(m_IsRunning ? 2 : 1);
  float speed = m_IsRunning ? RunningSpeed : WalkingSpeed;
  engine::SceneObject& self = object();
  self.setPosition(engine::moveToward(self.position(), waypoint, speed * dt));
  if (RayHits(self.position() + engine::Vec3(0.0f, 1.0f, 0.0f), self.forward(), kRayLength)) {
    m_AvoidCollisionPos = DetourPoint();
    m_enemyState = States::AVOID_COL;
  }
  TurnToward(waypoint, dt);
  // Tested last so that arrival overrides a detour chosen just above.
  if (glm::distance(self.position(), waypoint) < kReachDistance) m_enemyState = States::SHOOTING;
}

void Enemy::AvoidingCollision() {
  if (m_EnemyHealth <= 0.0f) {
    m_enemyState = States::DIED;
    return;
  }
  float dt = engine::deltaTime();
  SetAnimState(2);
  engine::SceneObject& self = object();
  self.setPosition(engine::moveToward(self.position(), m_AvoidCollisionPos, RunningSpeed * dt));
  TurnToward(m_AvoidCollisionPos, dt);
  // Along the world's forward axis, not the soldier's facing.
  if (RayHits(self.position(), engine::kForward, kRayLength)) m_AvoidCollisionPos = DetourPoint();
  if (glm::distance(self.position(), m_AvoidCollisionPos) < kReachDistance) {
    engine::Vec3 waypoint;
    // A waypoint 3 units away counts as reached and the soldier fires from where it stands; one 5
    // units away sends it back to moving.
    bool near = CurrentWaypoint(waypoint) && glm::distance(self.position(), waypoint) < kDetourWaypointDistance;
    m_enemyState = near ? States::SHOOTING : States::MOVING;
  }
}

void Enemy::EnemyShooting() {
  if (m_EnemyHealth <= 0.0f) return;
  int toFire = 0;
  if (m_EnemyPath && m_currentWAypointIndex >= 0 &&
      m_currentWAypointIndex < static_cast<int>(m_EnemyPath->m_wayPointList.size())) {
    toFire = m_EnemyPath->m_wayPointList[static_cast<size_t>(m_currentWAypointIndex)].bulletsToFire;
  }
  if (bulletFired >= toFire) {
    ShowMuzzle(false);
    m_enemyState = States::RELOADING;
  } else if (m_shootTimer < kShotInterval) {
    ShowMuzzle(false);
    // With 0.03 s frames the timer reaches 0.12 after four frames and the shot leaves on the
    // fifth. The muzzle flash shown with a shot is hidden on the next shooting frame.
    m_shootTimer += engine::deltaTime();
  } else {
    CheckAngle();
    bulletFired += 1;
    ShowMuzzle(true);
    if (engine::SceneObject* at = m_BulletPosition.get()) {
      // The bullet aims itself at the player.
      world().instantiate(m_GunBullets, at->position(), engine::identityQuat());
    }
    PlaySound(m_SoundTypeFire);
    m_shootTimer = 0.0f;
  }
  // Runs in all three cases, including the frame that leaves for RELOADING. The facing is set
  // directly, without the speed limit TurnToward applies.
  GameManager* gm = GameManager::instance.get();
  if (engine::SceneObject* player = gm ? gm->m_Palyer.get() : nullptr) object().lookAt(player->position());
  SetAnimState(3);
  if (engine::Animator* a = AnimatorComponent.get()) a->SetTrigger("Attack");
}

void Enemy::CheckAngle() {
  GameManager* gm = GameManager::instance.get();
  UIManager* ui = UIManager::Instance();
  engine::SceneObject* player = gm ? gm->m_Palyer.get() : nullptr;
  engine::SceneObject* indicator = ui ? ui->m_PlayerBulletHitInd.get() : nullptr;
  if (!player || !indicator) return;
  engine::Vec3 p = player->position();
  engine::Vec3 s = object().position();
  float a = std::atan2(p.z - s.z, p.x - s.x);
  float yaw = 0.0f;
  if (CameraManager* cam = CameraManager::Instance()) {
    if (engine::SceneObject* c = cam->m_PlayerCamera.get()) yaw = c->eulerAngles().y;
  }
  // Takes the direction from soldier to player, adds the camera's yaw and offsets it so that a
  // shooter straight ahead gives 0. Soldier at +z, yaw 0: -90 + 0 + 90 = 0. Soldier at +x, yaw 90:
  // 180 + 90 + 90 = 360, the same. Soldier at +x with yaw 0: 270.
  indicator->setEulerAngles(engine::Vec3(0.0f, 0.0f, a * 180.0f / 3.1415927f + yaw + 90.0f));
}

void Enemy::EnemyReloading() {
  if (m_EnemyHealth <= 0.0f) return;
  if (bulletFired >= 1) {
    // Must be cleared before the next waypoint, or its bullets would count as already fired.
    bulletFired = 0;
    m_enemyState = States::NONE;
    SetAnimState(5);
    invoke("DelayInShiftingWaypoint", kReloadPause);
  } else {
    // A waypoint that asks for no bullets costs no pause.
    m_enemyState = States::SHIFTWAYPOINT;
  }
}

void Enemy::DelayInShiftingWaypoint() { m_enemyState = States::SHIFTWAYPOINT; }

void Enemy::ShiftWayPoint() {
  m_enemyState = States::MOVING;
  // With five waypoints the index goes 0 to 4, then 3, 4, 3. With one, max(0, -1) keeps it at 0.
  int n = m_EnemyPath ? static_cast<int>(m_EnemyPath->m_wayPointList.size()) : 0;
  // At the end of the path the soldier goes back and forth between the last two waypoints; on a
  // path of one waypoint it stays at it.
  if (m_currentWAypointIndex < n - 1) m_currentWAypointIndex += 1;
  else m_currentWAypointIndex = std::max(0, n - 2);
}

void Enemy::ApplyDamageMyEnemy(float damageAmount) {
  m_EnemyHealth -= damageAmount;
  // Both tests are needed: the body stays for five seconds, and a further hit on it in DIED must
  // not record another kill or play the death again.
  if (m_EnemyHealth > 0.0f || m_enemyState == States::DIED) return;
  SwitchOffCollider();
  m_enemyState = States::DIED;
  ShowMuzzle(false);
  PlaySound(m_SoundTypeDeath);
  SetAnimState(4);
  battle::recordKill(HostileFamily::Soldier);
  world().destroy(&object(), kRemoveAfterDeath);
}

void Enemy::EnemyKilled() {
  if (GameManager* gm = GameManager::instance.get()) gm->EnemyKilled();
}

void Enemy::ShowMuzzle(bool shown) {
  engine::SceneObject* m = muzzle.get();
  if (m && m->activeSelf() != shown) m->setActive(shown);
}

bool Enemy::RayHits(const engine::Vec3& origin, const engine::Vec3& direction, float length) const {
  // A ray that starts inside the soldier's own capsule does not hit it. Other soldiers are no
  // obstacle: two that met would each step aside for the other, the pair running off together,
  // so the ray goes on through them to whatever lies behind.
  engine::PhysicsWorld* physics = engine::PhysicsWorld::of(world());
  if (!physics) return false;
  const engine::RayPassThrough otherSoldiers{[](const engine::Collider& c, const void* self) {
                                               // Searches up the parents, so a collider on a
                                               // soldier's child object counts as that soldier.
                                               // Anything without an Enemy above it, such as a
                                               // wall, still blocks.
                                               const Enemy* e = c.object().getComponentInParent<Enemy>();
                                               return e && e != self;
                                             },
                                             this};
  engine::RaycastHit hit;
  return physics->raycast(origin, direction, length, engine::kDefaultRaycastLayers, hit, otherSoldiers);
}

void Enemy::SwitchOffCollider() {
  // Shots pass through the corpse.
  if (engine::CapsuleCollider* capsule = getComponent<engine::CapsuleCollider>()) capsule->setEnabled(false);
}

void Enemy::PlaySound(EnumSounds kind) {
  // Every soldier shares the one soldier source: a new shot cuts the previous one.
  if (SoundsManager* s = SoundsManager::Instance()) s->PlaySound(kind, s->m_SoundSourceEnemy, s->m_EnemySounds);
}
