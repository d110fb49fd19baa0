#pragma once
// The guns' stored upgrade values, kept by the part that owns the guns. Each stat is stored as
// its live value and its upgrade level, under the save keys of the selected gun (g_SelectedGun).
#include "game/core/player_prefs_manager.h"
#include "game/core/provided.h"

class GunStats : public Provided<GunStats> {
 public:
  using Prefs = PlayerPrefsManager::EnumPlayerPrefs;

  // Reads one stat of the selected gun: the live value under valueKey, the level under levelKey.
  // `what` names the caller in the warning when g_SelectedGun names no gun.
  virtual void ReadGunStat(const char* what, Prefs valueKey, Prefs levelKey) = 0;
  // Writes the selected gun's value or level named by the key.
  virtual void WriteGunStat(Prefs key) = 0;
  virtual int GunCount() const = 0;

 protected:
  ~GunStats() = default;
};
