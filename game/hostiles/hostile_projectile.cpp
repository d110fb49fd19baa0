#include "game/hostiles/hostile_projectile.h"

#include <algorithm>

#include "engine/core/scene_object.h"
#include "engine/core/world.h"
#include "engine/physics/physics_world.h"
#include "game/level/game_manager.h"
#include "game/player/player.h"

namespace {
constexpr float kDamageAtLaunch = 0.1f;
constexpr float kLifetime = 5.0f;  // seconds
}  // namespace

void HostileProjectile::start() {
  GameManager* gm = GameManager::instance.get();
  if (!gm) return;
  // Aim at one of the first two aim points, with equal chance.
  size_t aims = std::min<size_t>(gm->m_EnemyTarget.size(), 2);
  if (aims > 0) {
    size_t pick = static_cast<size_t>(world().random().range(0, static_cast<int>(aims)));
    if (engine::SceneObject* target = gm->m_EnemyTarget[pick].get()) object().lookAt(target->position());
  }
  engine::SceneObject* player = gm->m_Palyer.get();
  if (Player* p = player ? player->getComponentInChildren<Player>(/*includeInactive=*/true) : nullptr) {
    p->ApplyDamage(kDamageAtLaunch);
  }
  world().destroy(&object(), kLifetime);
}

void HostileProjectile::update() {
  float dt = engine::deltaTime();
  SCalTmpFAc += 5.0f;
  engine::SceneObject& self = object();
  engine::Vec3 from = self.position();
  self.translate(engine::kForward * (m_Speed * dt), /*selfSpace=*/true);
  // The head's path this frame stands for the streak's contacts: a collider that grew with
  // the streak would be rebuilt every physics step and reach back into the shooter.
  engine::PhysicsWorld* physics = engine::PhysicsWorld::of(world());
  if (physics && physics->linecast(from, self.position())) {
    world().destroy(&self);
    return;
  }
  engine::Vec3 s = self.localScale();
  float side = dt * m_LengthFactor / SCalTmpFAc;
  self.setLocalScale(engine::Vec3(s.x + side, s.y + side, s.z + dt * m_LengthFactor));
}

void HostileProjectile::onContact(const engine::Contact&) { world().destroy(&object()); }
