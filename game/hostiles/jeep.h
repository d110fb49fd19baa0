#pragma once
// One hostile armed jeep: the tank's waypoint cycle in a lighter form. Unlike the tank it has
// a turning gun but no barrel to raise, never looks ahead for obstacles, stops within a wider
// radius, fires in quick bursts without a firing sound, and has half the tank's health.
#include "game/hostiles/armoured_vehicle.h"

class Jeep : public ArmouredVehicle {
 public:
  using enumJeepStates = VehicleStates;

  float m_JeepSpeed = 2.5f;  // units per second
  engine::ObjectRef jeepShellPosition;
  engine::TemplateRef JeepShell;
  const Path* m_JeepPath = nullptr;  // lives as long as the gameplay scene, as the jeep
  float m_JeepHealth = 1000.0f;

  Jeep();

  void ApplyDamageJeep(float damageAmount);
  void ApplyDamage(float amount) override { ApplyDamageJeep(amount); }
  // Run by name 2.5 s after a hit.
  void JeepImgFadeIn() { HideHealthBar(); }

 protected:
  float& Speed() override { return m_JeepSpeed; }
  float& Health() override { return m_JeepHealth; }
  const Path*& OwnPath() override { return m_JeepPath; }
  const std::vector<Path>* PathList(const EnvironmentClass& env) const override { return &env.m_JeepPaths; }
  const engine::ObjectRef& ShellPosition() const override { return jeepShellPosition; }
  const engine::TemplateRef& Shell() const override { return JeepShell; }
  void AimAtPlayer(float dt) override { TurretRotation(dt); }
  void CreateReferences() override { m_turretReference = CreateReference(m_turret, "TurretReference"); }

 private:
  friend struct JeepFields;
};
