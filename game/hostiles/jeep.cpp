/*
 * Fits the shared armoured vehicle to the jeep: a constant rule set goes to the base constructor,
 * and the jeep's fields and methods are registered by name. Damage reported to the jeep goes on to
 * the base's TakeDamage.
 */
#include "game/hostiles/jeep.h"

namespace {

// How a jeep differs from a tank.
constexpr VehicleRules kJeepRules{
    .family = HostileFamily::Jeep,
    .arrivalRadius = 2.5f,
    .shotInterval = 0.15f,
    .detours = false,
    .marker = {0, 0, 0},
    .barLift = 15.0f,
    .fadeMethod = "JeepImgFadeIn",
};

}  // namespace

// Jeep names this struct a friend, so the registration may also reach members that are not public.
struct JeepFields {
  static void reflect(engine::TypeBuilder<Jeep>& t) {
    Jeep::reflectShared(t, "m_JeepState");
    t.field("m_JeepSpeed", &Jeep::m_JeepSpeed);
    t.field("jeepShellPosition", &Jeep::jeepShellPosition);
    t.field("JeepShell", &Jeep::JeepShell);
    t.field("m_JeepHealth", &Jeep::m_JeepHealth);
    t.method("ApplyDamageJeep", &Jeep::ApplyDamageJeep);
    // This name must stay equal to fadeMethod in kJeepRules, because the bar is hidden through a
    // call by name.
    t.method("JeepImgFadeIn", &Jeep::JeepImgFadeIn);
  }
};

REDOUBT_COMPONENT(Jeep) { JeepFields::reflect(t); }

Jeep::Jeep() : ArmouredVehicle(kJeepRules) {}

void Jeep::ApplyDamageJeep(float damageAmount) { TakeDamage(damageAmount); }
