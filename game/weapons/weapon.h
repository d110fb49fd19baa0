#pragma once
// One player gun: a small state machine whose state durations are the lengths of the gun's own
// clips ("Fire", "Ready", "Reload", "Hide"), hit-scan shots along an aiming ray cast every frame
// from the screen centre with a small spread, impacts chosen by the tag of what was hit, damage
// to the hostile that owns it, crosshair colour, recoil, zoom and a launcher's visible rocket.
//
// Every gun of the game sits under the player rig; the weapon manager keeps only the selected
// one active, so only that one runs. The battle work runs only while the gameplay panel is up.
#include <string>
#include <vector>

#include "engine/anim/animation.h"
#include "engine/core/component.h"
#include "engine/core/handle.h"
#include "engine/core/template_ref.h"
#include "engine/math/types.h"
#include "game/audio/enum_sounds.h"
#include "game/weapons/up_grading.h"

class Weapon : public engine::Component {
 public:
  // The value names are also the names of the gun's clips.
  enum class EnumWeaponStates { None = 0, Fire = 1, Hide = 2, Ready = 3, Reload = 4 };
  // The value names are also the scene tags a shot compares with.
  enum class EnumBulletHitMaterials { None, Metal, Wood, Concrete, Dirt, Glass, Flesh, Tank, Jet, Jeep };

  // What the aiming ray hit last; a miss leaves it as it was.
  struct RayHit {
    engine::Vec3 point{0.0f};
    engine::Vec3 normal{0.0f, 1.0f, 0.0f};
    // The object of the collider hit, or of its rigid body when it has one.
    engine::ObjectRef object;
    float distance = 0.0f;
  };
  struct Target {
    bool m_IsTargetAvailable = false;
    engine::ObjectRef m_Target;  // held for others; the gun does not read it
    RayHit hit;
  };

  EnumWeaponStates m_State = EnumWeaponStates::None;
  EnumWeaponStates m_PrevState = EnumWeaponStates::None;
  std::string m_GunName;
  int m_GunIndex = 0;
  int m_BulletsFired = 0;
  engine::ObjectRef m_BulletOrigin;
  engine::TemplateRef m_Bullet;
  engine::ObjectRef m_Barrel;
  bool m_RotateBarrel = false;
  engine::ObjectRef m_Rocket;
  engine::Ref<engine::Animation> m_anims;
  Target m_Target;
  engine::ObjectRef m_MuzzleFlashObj;
  EnumSounds m_FireSoundType = EnumSounds::FIRE_PISTOL;
  EnumSounds m_ReloadSoundType = EnumSounds::RELOAD_PISTOL;
  EnumSounds m_ReadySoundType = EnumSounds::READY_PISTOL;
  UpGrading Magzine;
  UpGrading FireRate;
  UpGrading Range;
  UpGrading Damage;
  UpGrading Zoom;
  int m_WeaponPrice = 0;
  bool m_IsLocked = true;
  float m_BarrelRotationSpeed = 0.0f;  // degrees per second
  float m_ConuterFireRate = 0.0f;      // seconds since the last shot
  float m_RecoilIntensity = 10.0f;     // degrees per second of frame time
  float m_RecoilSpeed = 10.0f;
  float camViberationLerpVal = 0.0f;
  bool CamVibrateReverse = false;
  float m_TimeInCurrentState = 0.0f;   // seconds
  float m_RandomRangeForBullet = 0.05f;  // viewport units

  // What the weapon manager holding this gun hands it when it selects a gun: its list of guns,
  // where the selected gun's stats are read (the shop changes the selection without selecting
  // a gun, so it is read at each use), and its crosshair spread, which the gun sets. The rest
  // counts only while the holder lives.
  struct Rack {
    engine::Ref<engine::Component> holder;
    std::vector<engine::Ref<Weapon>> guns;
    float* crossHairScale = nullptr;
    const float* crossHairScaleMin = nullptr;
    const float* crossHairScaleMax = nullptr;
  };
  Rack m_Rack;

  void onCreate() override;
  void update() override;

  void SetState(EnumWeaponStates s);
  void FireDown();
  void Zoooom();
  void ChangeCroshairColorRed();
  void ChangeCroshairColorWhite();
  // Plays the state's clip. The clip's length, not this call, measures the state.
  void PlayAnimation(EnumWeaponStates state);
  void HideRocket();
  void showRocket();

  // Magazine spent: its size is a real number compared with the whole count fired.
  bool MagazineEmpty() const { return Magzine.u_Current <= static_cast<float>(m_BulletsFired); }
  // L(state): the length of the gun's clip named after the state, in seconds (negative if absent).
  float ClipLength(EnumWeaponStates s) const;
  static const char* StateName(EnumWeaponStates s);
  // The gun whose Range, Damage and Zoom count: the selected one of the rack's list, or this
  // gun when the list does not name one.
  const Weapon& SelectedGun() const;

 private:
  void StateBehaviorUpdate();
  void StartAutoReload();
  void RayCastTarget();
  void CreatBulletImpact();
  void RotateBarrel();
  void CameraViberation(float Intensity, float Speed);
  void SpawnTracer();
  void SetCrossHairScale(bool max);
};
