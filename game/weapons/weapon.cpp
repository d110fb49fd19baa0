/*
 * Runs a gun from frame to frame: update first advances the state machine, then casts the aiming
 * ray whose result the next shot will use. FireDown is the single path of a shot, from the rate
 * and magazine test through tracer, impact, flash and sound to recoil. SetState is where the state
 * changes, and it keeps the previous state because Ready, Reload and the automatic reload decide
 * by it. Range, damage and zoom are read through SelectedGun, while magazine, fire rate and recoil
 * are the gun's own.
 */
#include "game/weapons/weapon.h"

#include <span>

#include "engine/core/type_registry.h"
#include "engine/core/world.h"
#include "engine/render/camera.h"
#include "game/core/battle_state.h"
#include "game/core/script_global.h"
#include "game/weapons/custom_muzzle.h"
#include "game/weapons/player_link.h"
#include "game/weapons/weapon_aim.h"
#include "game/weapons/weapon_sounds.h"

using State = Weapon::EnumWeaponStates;

// The order must follow the enum's values, because StateName uses the value as an index into this
// table.
template <>
std::span<const char* const> engine::enumNames<Weapon::EnumWeaponStates>() {
  static constexpr const char* kNames[] = {"None", "Fire", "Hide", "Ready", "Reload"};
  return kNames;
}

template <>
std::span<const char* const> engine::enumNames<Weapon::EnumBulletHitMaterials>() {
  static constexpr const char* kNames[] = {"None", "Metal", "Wood", "Concrete", "Dirt",
                                           "Glass", "Flesh", "Tank", "Jet", "Jeep"};
  return kNames;
}

namespace {

// Every gun needs the clips whose lengths are its state durations.
void CheckWeapon(const Weapon& w, const engine::CheckReporter& report) {
  // A negative clip length means the clip is absent, so each missing clip gets its own report.
  const engine::Animation* a = w.object().getComponent<engine::Animation>();
  if (!a) {
    report("m_anims", "the gun's object needs an Animation with the clips Fire, Ready, Reload and Hide");
    return;
  }
  for (State s : {State::Fire, State::Ready, State::Reload, State::Hide}) {
    if (a->clipLength(Weapon::StateName(s)) < 0.0f) {
      report("m_anims", std::string("the gun has no clip \"") + Weapon::StateName(s) + "\"");
    }
  }
}

}  // namespace

// SetState passes "showRocket" to invoke as a string, so renaming that method means changing both
// this table and that call.
REDOUBT_COMPONENT(Weapon) {
  t.field("m_State", &Weapon::m_State);
  t.field("m_PrevState", &Weapon::m_PrevState);
  t.field("m_GunName", &Weapon::m_GunName);
  t.field("m_GunIndex", &Weapon::m_GunIndex);
  t.field("m_BulletsFired", &Weapon::m_BulletsFired);
  t.field("m_BulletOrigin", &Weapon::m_BulletOrigin);
  t.field("m_Bullet", &Weapon::m_Bullet);
  t.field("m_Barrel", &Weapon::m_Barrel);
  t.field("m_RotateBarrel", &Weapon::m_RotateBarrel);
  t.field("m_Rocket", &Weapon::m_Rocket);
  t.field("m_MuzzleFlashObj", &Weapon::m_MuzzleFlashObj);
  t.field("m_FireSoundType", &Weapon::m_FireSoundType);
  t.field("m_ReloadSoundType", &Weapon::m_ReloadSoundType);
  t.field("m_ReadySoundType", &Weapon::m_ReadySoundType);
  t.field("Magzine", &Weapon::Magzine);
  t.field("FireRate", &Weapon::FireRate);
  t.field("Range", &Weapon::Range);
  t.field("Damage", &Weapon::Damage);
  t.field("Zoom", &Weapon::Zoom);
  t.field("m_WeaponPrice", &Weapon::m_WeaponPrice);
  t.field("m_IsLocked", &Weapon::m_IsLocked);
  t.field("m_BarrelRotationSpeed", &Weapon::m_BarrelRotationSpeed);
  t.field("m_ConuterFireRate", &Weapon::m_ConuterFireRate);
  t.field("m_RecoilIntensity", &Weapon::m_RecoilIntensity);
  t.field("m_RecoilSpeed", &Weapon::m_RecoilSpeed);
  t.field("camViberationLerpVal", &Weapon::camViberationLerpVal);
  t.field("CamVibrateReverse", &Weapon::CamVibrateReverse);
  t.field("m_TimeInCurrentState", &Weapon::m_TimeInCurrentState);
  t.field("m_RandomRangeForBullet", &Weapon::m_RandomRangeForBullet);
  t.method("SetState", &Weapon::SetState);
  t.method("FireDown", &Weapon::FireDown);
  t.method("Zoooom", &Weapon::Zoooom);
  t.method("ChangeCroshairColorRed", &Weapon::ChangeCroshairColorRed);
  t.method("ChangeCroshairColorWhite", &Weapon::ChangeCroshairColorWhite);
  t.method("HideRocket", &Weapon::HideRocket);
  t.method("showRocket", &Weapon::showRocket);
  t.check(&CheckWeapon);
}

const char* Weapon::StateName(EnumWeaponStates s) {
  return engine::enumNames<EnumWeaponStates>()[static_cast<size_t>(s)];
}

// Without an Animation the result is -1, which is below any timer value, so a timed state ends at
// its next update instead of lasting forever.
float Weapon::ClipLength(EnumWeaponStates s) const {
  const engine::Animation* a = m_anims.get();
  return a ? a->clipLength(StateName(s)) : -1.0f;
}

// The index comes from a script global and may lie outside the list, and a listed gun may be gone.
// Each of these cases falls back to this gun, so the caller always gets a usable reference.
const Weapon& Weapon::SelectedGun() const {
  const int i = ScriptGlobal::g_SelectedGun;
  if (!m_Rack.holder.alive() || i < 0 || i >= static_cast<int>(m_Rack.guns.size())) return *this;
  const Weapon* w = m_Rack.guns[static_cast<size_t>(i)].get();
  return w ? *w : *this;
}

void Weapon::onCreate() {
  m_Target = Target{};
  m_GunName = object().name();
  m_anims = engine::Ref<engine::Animation>(getComponent<engine::Animation>());
  // The first shot may follow as soon as any frame time has passed.
  m_ConuterFireRate = FireRate.u_Current;
}

void Weapon::update() {
  if (!battle::Running()) return;
  // A shot fired this frame uses the ray of the previous frame.
  StateBehaviorUpdate();
  RayCastTarget();
}

void Weapon::SetCrossHairScale(bool max) {
  // The scale pointers count only while the holder lives, so that is tested before they are
  // followed.
  if (!m_Rack.holder.alive() || !m_Rack.crossHairScale) return;
  *m_Rack.crossHairScale = max ? *m_Rack.crossHairScaleMax : *m_Rack.crossHairScaleMin;
}

void Weapon::StateBehaviorUpdate() {
  float dt = engine::deltaTime();
  m_ConuterFireRate += dt;
  m_TimeInCurrentState += dt;
  // Every clip-length test is strict: a state ends in the first frame its timer exceeds it.
  switch (m_State) {
    case State::None:
      // The trigger was let go on the last bullet. After the reload m_PrevState is Reload, so this
      // test does not match a second time.
      if (m_PrevState == State::Fire && MagazineEmpty()) {
        if (ClipLength(State::Fire) < m_TimeInCurrentState) StartAutoReload();
      } else if (PlayerLink::IsState(PlayerStates::IDLE)) {
        SetCrossHairScale(false);
      }
      break;
    case State::Fire:
      // Staying in Fire is what makes a held trigger repeat: FireDown is tried every frame and
      // limits the rate itself. With the magazine empty but the clip still running, that call only
      // narrows the crosshair.
      if (ClipLength(State::Fire) < m_TimeInCurrentState && MagazineEmpty()) StartAutoReload();
      else FireDown();
      break;
    case State::Hide:
      break;
    case State::Ready:
      if (ClipLength(State::Ready) < m_TimeInCurrentState) {
        // A gun that was firing when it entered Ready goes on firing. Any other previous state
        // leads to None.
        SetState(m_PrevState == State::Fire ? State::Fire : State::None);
      }
      break;
    case State::Reload:
      SetCrossHairScale(true);
      if (ClipLength(State::Reload) < m_TimeInCurrentState) {
        // StartAutoReload has already cleared the count; this covers a reload entered through
        // SetState alone.
        m_BulletsFired = 0;
        battle::ShowRemainingBullets();
        // Returns to the state the reload interrupted, so an automatic reload during Fire
        // continues into firing without another press.
        SetState(m_PrevState);
      }
      break;
  }
}

void Weapon::StartAutoReload() {
  m_BulletsFired = 0;
  SetState(State::Reload);
  PlayGunSound(m_ReloadSoundType, GunSoundSource::WeaponHandling);
}

void Weapon::SetState(EnumWeaponStates s) {
  // Setting the same state again also counts as a change: Fire after Fire makes both fields Fire
  // and restarts timer and clip.
  m_PrevState = m_State;
  m_State = s;
  if (s != State::None) {
    m_TimeInCurrentState = 0.0f;
    // A shot hides the rocket, so the reload brings it back half a second after it begins.
    if (s == State::Reload && m_Rocket.alive()) invoke("showRocket", 0.5f);
  }
  // Back to None the timer goes on counting from the previous change, so after the trigger is
  // released on the last bullet the automatic reload waits for that shot's clip to run out.
  PlayAnimation(m_State);
}

void Weapon::PlayAnimation(EnumWeaponStates state) {
  // The clip starts at once and runs by itself; the state behaviour measures its length.
  if (state == State::None) return;
  if (engine::Animation* a = m_anims.get()) a->play(StateName(state));
}

void Weapon::FireDown() {
  // Both tests are strict. With a magazine of 30 and 29 fired, 30 > 29 allows the last shot; at 30
  // fired the test fails.
  if (!(m_ConuterFireRate > FireRate.u_Current && Magzine.u_Current > static_cast<float>(m_BulletsFired))) {
    SetCrossHairScale(false);
    return;
  }
  PlayerLink::ResetRunAnimCounter();
  // Checked before anything is spent: the count and the rate timer stay as they are, so the next
  // call passes the test above again.
  if (PlayerLink::IsState(PlayerStates::RUN)) {
    // This call only slows the player down; the next one may fire.
    PlayerLink::SetPlayerState(PlayerStates::WALK);
    return;
  }
  SetCrossHairScale(true);
  RotateBarrel();
  HideRocket();
  SpawnTracer();
  if (engine::SceneObject* flash = m_MuzzleFlashObj.get()) {
    if (CustomMuzzle* muzzle = flash->getComponent<CustomMuzzle>()) muzzle->Shoot();
  }
  PlayGunSound(m_FireSoundType, GunSoundSource::Weapon);
  ++m_BulletsFired;
  battle::recordShot();
  battle::ShowRemainingBullets();
  m_ConuterFireRate = 0.0f;
  if (engine::Animation* a = m_anims.get()) a->stop();
  // Comes after the count is raised and runs for every shot, even when already in Fire. The
  // restarted timer makes the automatic reload wait for the last shot's own clip.
  SetState(State::Fire);
  CameraViberation(m_RecoilIntensity, m_RecoilSpeed);
}

// The impact and its damage are also triggered from here, so a gun without a bullet origin or
// tracer template fires with neither.
void Weapon::SpawnTracer() {
  engine::SceneObject* origin = m_BulletOrigin.get();
  if (!origin || !m_Bullet) return;
  // Placed with the template's pose under the origin, then left in the world where it is.
  engine::SceneObject* tracer = world().instantiate(m_Bullet, origin);
  if (!tracer) return;
  tracer->setParent(nullptr, /*keepWorldPose=*/true);
  if (m_Target.m_IsTargetAvailable) {
    tracer->lookAt(m_Target.hit.point);
    CreatBulletImpact();
  } else {
    // With nothing hit there is no point to face, so the tracer keeps the origin's direction with
    // a random turn of up to 0.6 on two axes.
    engine::Random& r = world().random();
    engine::Vec3 e = tracer->eulerAngles();
    e.x += r.range(-0.6f, 0.6f);
    e.y += r.range(-0.6f, 0.6f);
    tracer->setEulerAngles(e);
  }
}

// Turns by one frame's share per shot, since FireDown is the caller; the barrel does not spin
// between shots.
void Weapon::RotateBarrel() {
  if (!m_RotateBarrel) return;
  if (engine::SceneObject* barrel = m_Barrel.get()) {
    // About the barrel's own back axis (0, 0, -1).
    barrel->rotate(engine::Vec3(0.0f, 0.0f, -m_BarrelRotationSpeed * engine::deltaTime()), true);
  }
}

void Weapon::RayCastTarget() {
  engine::Random& r = world().random();
  // With the default 0.05 the ray passes between 0.45 and 0.55 across the view and between 0.445
  // and 0.555 vertically.
  float s = m_RandomRangeForBullet;
  float dx = r.range(-s, s);
  float dy = r.range(-1.1f * s, 1.1f * s);  // the vertical spread is 1.1 times the horizontal
  engine::Camera* cam = engine::Camera::main();
  if (!cam) {
    m_Target.m_IsTargetAvailable = false;
    return;
  }
  engine::Ray ray = cam->viewportPointToRay(engine::Vec3(0.5f + dx, 0.5f + dy, 0.0f));
  // A miss clears the flag but leaves the old hit data in place, so readers must test the flag
  // before using the point or object.
  m_Target.m_IsTargetAvailable = CastAimRay(ray, SelectedGun().Range.u_Current, m_Target.hit);
}

// Called once per shot, so the phase advances by shots and keeps its value between bursts.
void Weapon::CameraViberation(float Intensity, float Speed) {
  float dt = engine::deltaTime();
  float step = dt * Speed;
  engine::SceneObject* cam = PlayerLink::PlayerCamera();
  // The view tilts one way until the phase reaches 1, then back until it returns to 0.
  if (!CamVibrateReverse) {
    camViberationLerpVal += step;
    if (camViberationLerpVal >= 1.0f) CamVibrateReverse = true;
    if (cam) cam->rotate(engine::Vec3(dt * Intensity, 0.0f, 0.0f), true);
  }
  // Deliberately tested again rather than as an else: the call that reaches 1 also takes the first
  // step back. From 0.9 with a step of 0.3 the phase goes to 1.2 and returns to 0.9, and the two
  // tilts cancel out.
  if (CamVibrateReverse) {
    camViberationLerpVal -= step;
    if (camViberationLerpVal <= 0.0f) CamVibrateReverse = false;
    if (cam) cam->rotate(engine::Vec3(-dt * Intensity, 0.0f, 0.0f), true);
  }
}

void Weapon::Zoooom() {
  engine::Camera* cam = PlayerLink::PlayerCameraComponent();
  // The zoom value is applied directly as the field of view, and a disabled camera keeps its own.
  if (cam && cam->enabled()) cam->fieldOfView = SelectedGun().Zoom.u_Current;
}

void Weapon::HideRocket() {
  if (engine::SceneObject* r = m_Rocket.get()) r->setActive(false);
}

void Weapon::showRocket() {
  if (engine::SceneObject* r = m_Rocket.get()) r->setActive(true);
}
