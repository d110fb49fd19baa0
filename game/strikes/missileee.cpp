/*
 * Works from a snapshot: start() stores the tagged objects, update() watches the height, and
 * Explode() measures the stored objects from the blast point. Objects that appear after the drop
 * are not in the lists and take no damage. Explode() leaves the missile itself in place; contact
 * or the lifetime set in start() removes it.
 */
#include "game/strikes/missileee.h"

#include <glm/geometric.hpp>

#include "engine/core/scene_object.h"
#include "engine/core/type_registry.h"
#include "engine/core/world.h"
#include "game/core/script_global.h"
#include "game/hostiles/enemy.h"
#include "game/hostiles/jeep.h"
#include "game/hostiles/tank.h"

REDOUBT_COMPONENT(Missileee) {
  t.field("m_Explosion", &Missileee::m_Explosion);
  t.field("m_explosionGenerated", &Missileee::m_explosionGenerated);
  t.field("Enemies", &Missileee::Enemies);
  t.field("Tanks", &Missileee::Tanks);
  t.field("Jeeps", &Missileee::Jeeps);
}

namespace {

constexpr float kLifetime = 10.0f;  // s
constexpr float kSoldierRadius = 10.0f;
constexpr float kVehicleRadius = 15.0f;
constexpr float kSoldierDamage = 500.0f;
constexpr float kVehicleDamage = 1500.0f;
constexpr int kSnowField = 2;  // the third battlefield lies deeper

void Collect(engine::World& world, const char* tag, std::vector<engine::ObjectRef>& out) {
  // Scratch kept between missiles: a pass of drops allocates only while the field grows.
  static std::vector<engine::SceneObject*> found;
  // The scratch list is shared by all calls, so the last search's results must go first.
  found.clear();
  world.findAllWithTag(engine::tagId(tag), found);
  out.assign(found.begin(), found.end());
}

// Damages the stored objects strictly nearer than `radius` that carry C on themselves.
template <class C>
void DamageWithin(const std::vector<engine::ObjectRef>& stored, const engine::Vec3& at, float radius,
                  void (C::*damage)(float), float amount) {
  for (const engine::ObjectRef& ref : stored) {
    engine::SceneObject* o = ref.get();
    // References to objects removed since the drop read as null and are skipped. The edge is
    // excluded: a soldier exactly 10 away is unhurt.
    if (!o || glm::distance(o->position(), at) >= radius) continue;
    if (C* c = o->getComponent<C>()) (c->*damage)(amount);
  }
}

}  // namespace

float Missileee::DetonationHeight() { return ScriptGlobal::g_SelectedEnvironment == kSnowField ? -18.0f : -9.5f; }

void Missileee::start() {
  Collect(world(), "Flesh", Enemies);
  Collect(world(), "Tank", Tanks);
  Collect(world(), "Jeep", Jeeps);
  world().destroy(&object(), kLifetime);
}

void Missileee::update() {
  // The stored explosion doubles as the "already exploded" mark; without this test each frame
  // below the height would explode again and repeat the damage.
  if (!m_Explosion || !m_explosionGenerated.isNull()) return;
  if (object().position().y < DetonationHeight()) Explode();
}

void Missileee::Explode() {
  engine::Vec3 at = object().position();
  m_explosionGenerated = world().instantiate(m_Explosion, at, object().rotation());
  // Each family is measured from the same point with its own radius. At a distance of 12 a jeep or
  // tank takes 1500, while a soldier, whose limit is 10, takes nothing.
  DamageWithin(Enemies, at, kSoldierRadius, &Enemy::ApplyDamageMyEnemy, kSoldierDamage);
  DamageWithin(Jeeps, at, kVehicleRadius, &Jeep::ApplyDamageJeep, kVehicleDamage);
  DamageWithin(Tanks, at, kVehicleRadius, &Tank::ApplyDamageTank, kVehicleDamage);
}

void Missileee::onContact(const engine::Contact&) { world().destroy(&object()); }
