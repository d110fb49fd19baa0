#pragma once
// The player's support jet. Its creator places it at the first waypoint of aircraft path 0 and
// sets it heading for waypoint 1; it flies the path once, drops its payload in pairs as the
// waypoints ask, gives the air-strike button back at the end while strikes remain, and is gone.
// It cannot be damaged.
#include "engine/core/component.h"
#include "engine/core/handle.h"
#include "engine/core/template_ref.h"
#include "game/hostiles/aircraft_flight.h"

struct Path;

class Aeroplane : public engine::Component {
 public:
  using enumAeroplaneStates = aircraft::enumAircraftStates;

  float m_AeroplaneSpeed = 5.0f;  // units per second
  const Path* m_AeroplanePath = nullptr;
  int m_currentWAypointIndex = 0;
  engine::TemplateRef AeroplaneBullets;
  engine::ObjectRef BulletsFiringPositionL;
  engine::ObjectRef BulletsFiringPositionR;
  engine::ObjectRef propeller1, propeller2, propeller3, propeller4;

  void start() override;
  void update() override;

  void AeroplaneFlying();
  void AeroplaneShiftWayPoint();

  enumAeroplaneStates State() const { return m_AeroplaneState; }

 private:
  friend struct AeroplaneFields;
  void AeroplaneBehavior();

  enumAeroplaneStates m_AeroplaneState = enumAeroplaneStates::FLYING;
  int bulletFired = 0;
  float m_shootTimer = 0.0f;
};
