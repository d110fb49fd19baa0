#pragma once
// Moves the persisted part of the game-wide state (and the guns' upgrade values) between memory
// and the save store. The stored keys are the names below, spelled exactly as they stand, with
// an array index or the gun index appended for indexed values: a later build must read what an
// earlier one wrote. Every change is written at once by whoever made it.
#include <string>

#include "engine/core/component.h"

class PlayerPrefsManager : public engine::Component {
 public:
  enum class EnumPlayerPrefs {
    AvailableAS, AvailableR, AvailableHK, GunsUnlocked, PlayerCash, PlayerRank, EnvironmentsUnLocked, LeftHand,
    magU, MagzineSize, Range, rangeU, FireRate, frU, Zoom, zoomU, Damage, damU, EnvirLevelsUnlocked, SoundVol,
    MusicVol, LastSelectedGun
  };

  // The cached instance, looked up in the loaded scenes when none is cached or it is gone.
  static PlayerPrefsManager* Instance();

  // Writes the value named by d (every element for the arrays).
  void SetPlayerPrefValue(EnumPlayerPrefs d);

  void GetSoundMusic();
  void GetLeftRightHand();
  void GetUserCash();
  void GetUserRank();
  void GetUnlockedEnvironments();
  void GetUnlockedGuns();
  void GetUnlockedLevelsOfEnv();
  // The per-gun readers address the gun at g_SelectedGun of the weapon manager's list.
  void GetMagzine();
  void GetRange();
  void GetFireRate();
  void GetZoom();
  void GetDamage();
  // The five per-gun readers above, in that order.
  void GetGunStats();
  void GetRAAHK();
  // A stored gun that names no gun of the list falls back to gun 0 (logged).
  void GetLastSelectedGun();
  // The start-up load, in its fixed order.
  void GetAllPlayerPrefs();

  // The key of a value: its name, followed by an index for the indexed values.
  static std::string Key(EnumPlayerPrefs d);
  static std::string Key(EnumPlayerPrefs d, int index);

 private:
  static engine::Ref<PlayerPrefsManager> instance_;
};
