#pragma once
// The state of the battle being played, in one place: whether it runs, and the kills of each
// hostile family against the level's quota. The parts that own the values hand them in (the
// menu controller its run switch and kill labels, each spawner its kill counter, the level
// controller its completion check), so the battle reads the live values the content and the
// scripts see, and the game's core depends on none of those parts. An owner that is gone counts
// as absent.
#include "engine/core/handle.h"
#include "game/core/hostile.h"

namespace engine {
class Component;
class Text;
}  // namespace engine

namespace battle {

// The battle runs while the owner's switch says so (the menu controller: while the gameplay
// panel is selected).
void AttachRunSwitch(const engine::Component& owner, bool (*running)(const engine::Component& owner));
bool Running();

// The level's completion check, run after each recorded kill.
void AttachCompletionCheck(engine::Component& owner, void (*check)(engine::Component& owner));

// A family's kill counter, owned by its spawner, and its HUD label, owned by the menu controller.
void AttachKills(HostileFamily family, const engine::Component& owner, int& killed);
void AttachKillLabel(HostileFamily family, const engine::Component& owner, const engine::Ref<engine::Text>& label);

// 0 without a counter.
int Kills(HostileFamily family);
int TotalKills();
// The selected level's quota for the family; 0 without a level.
int Quota(HostileFamily family);

// Writes "kills/quota" on the family's label (all labels without an argument).
void ShowKills(HostileFamily family);
void ShowKills();

// The display of the selected gun's bullets left, refreshed by the guns as they fire and reload.
void AttachAmmoDisplay(engine::Component& owner, void (*show)(engine::Component& owner));
void ShowRemainingBullets();

// The player's shots in this run: every bullet fired, and those that damaged a hostile.
struct ShotTally {
  int fired = 0;
  int hit = 0;
};
void recordShot();
void recordHit();
ShotTally Shots();
void ResetShots();

// One hostile of the family died: counts it, shows the new count and runs the level's
// completion check.
void recordKill(HostileFamily family);

}  // namespace battle
