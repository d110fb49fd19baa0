/*
 * Takes a rocket from target choice to its end: onCreate picks the target, start() prepares the
 * rigid body and the time limit, and fixedUpdate steers and pushes. It ends either in onContact,
 * which removes the rocket at once, or in DestroyRocket, which removes it after a short delay.
 * Both ends pass through GiveButtonBack.
 */
#include "game/strikes/rocket.h"

#include <glm/geometric.hpp>

#include "engine/core/log.h"
#include "engine/core/scene_object.h"
#include "engine/core/type_registry.h"
#include "engine/core/world.h"
#include "engine/math/rotation.h"
#include "engine/physics/contact.h"
#include "engine/physics/rigidbody.h"
#include "game/core/script_global.h"
#include "game/hostiles/bomber.h"
#include "game/hostiles/enemy.h"
#include "game/hostiles/jeep.h"
#include "game/hostiles/tank.h"
#include "game/menus/menu_manager.h"

REDOUBT_COMPONENT(Rocket) {
  t.field("_thrust", &Rocket::_thrust);
  t.field("_target", &Rocket::_target);
  t.field("_maxAngularVelocity", &Rocket::_maxAngularVelocity);
  t.field("_rb", &Rocket::_rb);
  t.field("m_Explosion", &Rocket::m_Explosion);
  t.method("DestroyRocket", &Rocket::DestroyRocket);
}

namespace {

constexpr float kDamage = 1500.0f;
constexpr float kLifetime = 25.0f;        // s, then DestroyRocket
constexpr float kEndDelay = 1.0f;         // s from DestroyRocket to the removal
constexpr float kNoTargetLifetime = 5.0f;  // s

// Only ever enables the button, and only while rockets remain, so calling it several times for one
// rocket changes nothing further.
void GiveButtonBack() {
  MenuManager* menu = MenuManager::instance.get();
  engine::Button* button = menu ? menu->m_RocketAttack.get() : nullptr;
  if (button && ScriptGlobal::g_availableRockets > 0) button->interactable = true;
}

template <class C>
void Damage(engine::SceneObject& struck, void (C::*damage)(float)) {
  if (C* c = struck.getComponent<C>()) (c->*damage)(kDamage);
}

}  // namespace

void Rocket::onCreate() {
  // A template is a pattern to copy, not a rocket in flight, so it must not pick a target or
  // schedule its own end.
  if (object().isTemplate()) return;
  // The order is the priority: a tank is considered only when no jet is found, whatever the
  // distances.
  for (const char* tag : {"Jet", "Tank", "Jeep"}) {
    if (engine::SceneObject* t = world().findWithTag(engine::tagId(tag))) {
      _target = t;
      return;
    }
  }
  // With nothing to home on it flies straight and ends after kNoTargetLifetime. Its end gives
  // the button back: the launch disables the button after the rocket is made, so a give-back
  // at creation alone would leave it disabled for the rest of the battle.
  GiveButtonBack();
  // Fires after 5 - 1 = 4 s; DestroyRocket then waits 1 s more, which makes 5 s in total.
  invoke("DestroyRocket", kNoTargetLifetime - kEndDelay);
}

void Rocket::start() {
  world().setTimeScale(1.0f);
  _rb = getComponent<engine::Rigidbody>();
  if (engine::Rigidbody* rb = _rb.get()) rb->maxAngularVelocity = _maxAngularVelocity;
  // Scheduled for every rocket. One without a target has the shorter call from onCreate as well,
  // which comes first.
  invoke("DestroyRocket", kLifetime);
}

void Rocket::fixedUpdate() {
  if (engine::SceneObject* target = _target.get()) {
    engine::Vec3 to = target->position() - object().position();
    // Normalizing a zero vector would give NaN, so within about 0.0001 of the target (1e-8
    // squared) the rocket keeps its last heading.
    if (glm::dot(to, to) > 1e-8f) object().setRotation(engine::lookRotation(glm::normalize(to)));
  }
  // Scaled by the step length: a thrust of 1000 at a step of 0.02 s gives a force of 20. Without a
  // living target the rocket still pushes along its current forward axis.
  if (engine::Rigidbody* rb = _rb.get()) rb->addForce(object().forward() * (_thrust * world().time().fixedDeltaTime));
}

void Rocket::DestroyRocket() {
  GiveButtonBack();
  world().destroy(&object(), kEndDelay);
}

void Rocket::onContact(const engine::Contact& contact) {
  // One rocket may touch several objects before its removal takes effect; the flag keeps damage
  // and explosion to the first.
  if (struck_) return;
  struck_ = true;
  engine::Vec3 point = object().position();
  // Used when the contact reports no points: the explosion then sits upright at the rocket's own
  // position.
  engine::Vec3 normal(0.0f, 1.0f, 0.0f);
  if (contact.pointCount > 0) {
    point = contact.points[0].point;
    normal = contact.points[0].normal;
  }
  GiveButtonBack();
  // The object with the rigid body comes first, since the collider hit may sit on a child while
  // the tag and damage component are looked for on the struck object itself.
  engine::SceneObject* struck = contact.otherRigidbodyObject ? contact.otherRigidbodyObject : contact.otherObject;
  if (struck) {
    // A tagged object without its family's component on itself takes nothing.
    if (struck->compareTag("Jeep")) {
      Damage(*struck, &Jeep::ApplyDamageJeep);
      engine::logInfo("collision jeep se huwi");
    } else if (struck->compareTag("Tank")) {
      Damage(*struck, &Tank::ApplyDamageTank);
    } else if (struck->compareTag("Jet")) {
      Damage(*struck, &Bomber::ApplyDamageBomber);
    } else if (struck->compareTag("Flesh")) {
      Damage(*struck, &Enemy::ApplyDamageMyEnemy);
    }
  }
  // Turns the explosion's up axis onto the surface normal; on level ground, with the normal
  // straight up, no turn results.
  world().instantiate(m_Explosion, point, engine::fromToRotation(engine::Vec3(0.0f, 1.0f, 0.0f), normal));
  world().destroy(&object());
}
