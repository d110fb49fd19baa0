#pragma once
// One hostile tank. It drives its path from waypoint to waypoint; at each it swings its turret
// and raises its barrel toward the player for the waypoint's stay, fires the waypoint's shells
// two seconds apart, drops soldiers and drives on. Something ahead makes it drive round it to a
// detour point, where it does what the avoided waypoint asked. Below zero health it explodes.
#include "game/audio/enum_sounds.h"
#include "game/hostiles/armoured_vehicle.h"

class Tank : public ArmouredVehicle {
 public:
  using enumTankStates = VehicleStates;

  float m_TankSpeed = 2.5f;  // units per second
  engine::ObjectRef m_barel;
  engine::ObjectRef tankShellPosition;
  engine::TemplateRef tankShell;
  const Path* m_TankPath = nullptr;  // lives as long as the gameplay scene, as the tank
  float m_TankHealth = 2000.0f;
  EnumSounds m_FireSoundType = EnumSounds::TANKFIRE;

  Tank();

  void ApplyDamageTank(float damageAmount);
  void ApplyDamage(float amount) override { ApplyDamageTank(amount); }
  // Run by name 2.5 s after a hit.
  void TankImgFadeIn() { HideHealthBar(); }

 protected:
  float& Speed() override { return m_TankSpeed; }
  float& Health() override { return m_TankHealth; }
  const Path*& OwnPath() override { return m_TankPath; }
  const std::vector<Path>* PathList(const EnvironmentClass& env) const override { return &env.m_tankPaths; }
  const engine::ObjectRef& ShellPosition() const override { return tankShellPosition; }
  const engine::TemplateRef& Shell() const override { return tankShell; }
  void AimAtPlayer(float dt) override;
  void OnShotFired() override;
  void CreateReferences() override;

 private:
  friend struct TankFields;
  // The barrel follows the player only between 1 and 15 degrees of elevation.
  void BarrelRotation();

  engine::ObjectRef m_barrelReference;
};
