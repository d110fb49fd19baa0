/*
 * Fits the shared armoured vehicle to the tank, adding a barrel that tilts toward the player and a
 * firing sound. The rule set goes to the base constructor, CreateReferences makes the helper
 * objects used for aiming, and AimAtPlayer turns the turret before tilting the barrel.
 */
#include "game/hostiles/tank.h"

#include "engine/core/scene_object.h"
#include "game/audio/sounds_manager.h"

namespace {

// How a tank differs from a jeep.
constexpr VehicleRules kTankRules{
    .family = HostileFamily::Tank,
    .arrivalRadius = 1.5f,
    .shotInterval = 2.0f,
    .detours = true,
    .marker = {8, 0, 0},
    .barLift = 25.0f,
    .fadeMethod = "TankImgFadeIn",
};

}  // namespace

struct TankFields {
  static void reflect(engine::TypeBuilder<Tank>& t) {
    Tank::reflectShared(t, "m_tankState");
    t.field("m_TankSpeed", &Tank::m_TankSpeed);
    t.field("m_barel", &Tank::m_barel);
    t.field("tankShellPosition", &Tank::tankShellPosition);
    t.field("tankShell", &Tank::tankShell);
    t.field("m_TankHealth", &Tank::m_TankHealth);
    t.field("m_FireSoundType", &Tank::m_FireSoundType);
    t.method("ApplyDamageTank", &Tank::ApplyDamageTank);
    // This name must stay equal to fadeMethod in kTankRules, because the bar is hidden through a
    // call by name.
    t.method("TankImgFadeIn", &Tank::TankImgFadeIn);
  }
};

REDOUBT_COMPONENT(Tank) { TankFields::reflect(t); }

Tank::Tank() : ArmouredVehicle(kTankRules) {}

void Tank::ApplyDamageTank(float damageAmount) { TakeDamage(damageAmount); }

// BarrelRotation does nothing until its reference object exists.
void Tank::CreateReferences() {
  m_turretReference = CreateReference(m_turret, "TurretReference");
  m_barrelReference = CreateReference(m_barel, "BarrelReference");
}

void Tank::AimAtPlayer(float dt) {
  TurretRotation(dt);
  BarrelRotation();
}

// The reference object is turned to face the player, and only its pitch is copied. The barrel
// keeps its own yaw and roll, so it tilts without leaving the turret's direction.
void Tank::BarrelRotation() {
  engine::SceneObject* barrel = m_barel.get();
  engine::SceneObject* reference = m_barrelReference.get();
  engine::Vec3 player;
  if (!barrel || !reference || !vehicle_links::PlayerPosition(player)) return;
  reference->lookAt(player);
  // Angles just under 360 point upward.
  float p = reference->eulerAngles().x;
  // A pitch of 350 is 10 degrees up and is copied; 340 (20 degrees up) or 5 (downward) leaves the
  // barrel at its last angle.
  if (p > 345.0f && p < 359.0f) {
    engine::Vec3 e = barrel->eulerAngles();
    barrel->setEulerAngles(engine::Vec3(p, e.y, e.z));
  }
}

void Tank::OnShotFired() {
  if (SoundsManager* s = SoundsManager::Instance()) s->PlaySound(m_FireSoundType, s->m_SoundSourceTank, s->m_TankSounds);
}
