#pragma once
// The hostile families and what a gun needs of any hostile: its family and the damage it takes.
// Every hostile component implements Damageable beside engine::Component, so a hit finds it by
// type from the collider's object.

// The families the level counts kills of.
enum class HostileFamily { Soldier, Tank, Jeep, Aircraft };
inline constexpr int kHostileFamilies = 4;

class Damageable {
 public:
  virtual HostileFamily DamageFamily() const = 0;
  virtual void ApplyDamage(float amount) = 0;

 protected:
  ~Damageable() = default;
};
