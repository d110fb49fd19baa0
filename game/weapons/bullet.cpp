/*
 * Moves and stretches the bullet each frame, then spawns one explosion when it comes close to the
 * selected weapon's hit point. Contact or the delay set in start() removes it.
 */
#include "game/weapons/bullet.h"

#include <glm/geometric.hpp>

#include "engine/core/type_registry.h"
#include "engine/core/world.h"
#include "game/weapons/weapon.h"
#include "game/weapons/weapon_manager.h"

REDOUBT_COMPONENT(Bullet) {
  t.field("m_Speed", &Bullet::m_Speed);
  t.field("m_DestroyDelayTime", &Bullet::m_DestroyDelayTime);
  t.field("m_LengthFactor", &Bullet::m_LengthFactor);
  t.field("m_Explosion", &Bullet::m_Explosion);
  t.field("m_explosionGenerated", &Bullet::m_explosionGenerated);
  t.field("SCalTmpFAc", &Bullet::SCalTmpFAc);
}

void Bullet::start() { world().destroy(&object(), m_DestroyDelayTime); }

void Bullet::update() {
  float dt = engine::deltaTime();
  SCalTmpFAc += 5.0f;
  engine::SceneObject& o = object();
  o.translate(engine::Vec3(0.0f, 0.0f, m_Speed * dt), true);
  engine::Vec3 s = o.localScale();
  // Width grows at 1/SCalTmpFAc of the length's rate: a tenth at 10, a twentieth at 20. The
  // divisor rises by 5 a frame, so thickening fades while lengthening goes on.
  float thicker = dt * m_LengthFactor / SCalTmpFAc;
  o.setLocalScale(engine::Vec3(s.x + thicker, s.y + thicker, s.z + dt * m_LengthFactor));

  if (!m_Explosion || !m_explosionGenerated.isNull()) return;
  // The aiming result of this frame, not of the shot.
  WeaponManager* wm = WeaponManager::Instance();
  const Weapon* gun = wm ? wm->m_SelecedWeapon.get() : nullptr;
  if (!gun || !gun->m_Target.m_IsTargetAvailable) return;
  // Tested once per frame after the move, so a step that carries the bullet past this 1-unit
  // sphere spawns nothing.
  if (glm::distance(gun->m_Target.hit.point, o.position()) < 1.0f) {
    m_explosionGenerated = engine::ObjectRef(world().instantiate(m_Explosion, o.position(), o.rotation()));
  }
}

void Bullet::onContact(const engine::Contact&) { world().destroy(&object()); }
