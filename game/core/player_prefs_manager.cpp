/*
 * Copies the persisted ScriptGlobal fields to and from the save store, one key per value, and
 * passes the guns' upgrade values on to GunStats. SetPlayerPrefValue picks what to write from the
 * enum value; the Get methods read, and GetAllPlayerPrefs runs them in a fixed order. A read uses
 * the field's current value as its fallback, so ScriptGlobal must hold its start values before the
 * load. Cash, rank, opened levels and stock are clamped after reading, in memory only: the store
 * keeps the old value until the next write.
 */
#include "game/core/player_prefs_manager.h"

#include <limits>
#include <span>
#include <utility>

#include "engine/core/log.h"
#include "engine/core/type_registry.h"
#include "engine/core/world.h"
#include "game/core/gun_stats.h"
#include "game/core/level_data.h"
#include "game/core/prefs_store.h"
#include "game/core/script_global.h"
#include "game/core/singleton.h"

using Prefs = PlayerPrefsManager::EnumPlayerPrefs;

// Promotions stop at the third (see GameManager::LevelComplete).
constexpr int kHighestRank = 3;

template <>
std::span<const char* const> engine::enumNames<Prefs>() {
  // Indexed by the enumerator's number, so the 22 names must keep the order and length of
  // EnumPlayerPrefs. Reordering one list alone would read and write values under the wrong keys.
  // The array is static because the returned span only points at it.
  static constexpr const char* kNames[] = {
      "AvailableAS", "AvailableR", "AvailableHK", "GunsUnlocked", "PlayerCash", "PlayerRank", "EnvironmentsUnLocked",
      "LeftHand", "magU", "MagzineSize", "Range", "rangeU", "FireRate", "frU", "Zoom", "zoomU", "Damage", "damU",
      "EnvirLevelsUnlocked", "SoundVol", "MusicVol", "LastSelectedGun"};
  return kNames;
}

engine::Ref<PlayerPrefsManager> PlayerPrefsManager::instance_;

REDOUBT_COMPONENT(PlayerPrefsManager) {
  t.method("SetPlayerPrefValue", &PlayerPrefsManager::SetPlayerPrefValue);
  t.method("GetAllPlayerPrefs", &PlayerPrefsManager::GetAllPlayerPrefs);
  t.method("GetMagzine", &PlayerPrefsManager::GetMagzine);
  t.method("GetRange", &PlayerPrefsManager::GetRange);
  t.method("GetFireRate", &PlayerPrefsManager::GetFireRate);
  t.method("GetZoom", &PlayerPrefsManager::GetZoom);
  t.method("GetDamage", &PlayerPrefsManager::GetDamage);
  t.method("GetLastSelectedGun", &PlayerPrefsManager::GetLastSelectedGun);
}

namespace {

using prefs::ReadFloat;
using prefs::ReadInt;
using prefs::WriteFloat;
using prefs::WriteInt;

// The per-gun values belong to the guns' owner; a scene without guns reads and writes none.
// A stored value outside what the game can hold (an edited or damaged save) is brought back
// inside, with a warning.
void Clamp(const std::string& key, int& value, int least, int most) {
  // Both ends are allowed values. With limits 0 and 3, a stored 7 becomes 3 and a stored -2
  // becomes 0.
  if (value >= least && value <= most) return;
  int clamped = value < least ? least : most;
  engine::logWarning("PlayerPrefs: stored ", key, " = ", value, " is outside ", least, "..", most, "; ", clamped,
                     " is used");
  value = clamped;
}

void ReadStat(const char* what, Prefs valueKey, Prefs levelKey) {
  if (GunStats* guns = GunStats::Current()) guns->ReadGunStat(what, valueKey, levelKey);
}

void WriteStat(Prefs d) {
  if (GunStats* guns = GunStats::Current()) guns->WriteGunStat(d);
}

}  // namespace

PlayerPrefsManager* PlayerPrefsManager::Instance() { return CachedInstance(instance_); }

std::string PlayerPrefsManager::Key(EnumPlayerPrefs d) {
  return engine::enumNames<Prefs>()[static_cast<size_t>(d)];
}

// GunsUnlocked with index 2 gives "GunsUnlocked2". No separator stands between the two, so a new
// name that ends in a digit could collide with an indexed key.
std::string PlayerPrefsManager::Key(EnumPlayerPrefs d, int index) { return Key(d) + std::to_string(index); }

// Takes the value from memory at the time of the call, so the caller changes the field first and
// calls this afterwards. An array is written whole, one key per element, even when a single
// element changed.
void PlayerPrefsManager::SetPlayerPrefValue(EnumPlayerPrefs d) {
  using SG = ScriptGlobal;
  // There is no default case, so a compiler that warns about switches can point out an enumerator
  // added without one.
  switch (d) {
    case Prefs::AvailableAS: WriteInt(Key(d), SG::g_availableAirSupports); break;
    case Prefs::AvailableR: WriteInt(Key(d), SG::g_availableRockets); break;
    case Prefs::AvailableHK: WriteInt(Key(d), SG::g_availableHealthKits); break;
    case Prefs::GunsUnlocked:
      for (size_t i = 0; i < SG::g_UnlockedGuns.size(); ++i) WriteInt(Key(d, static_cast<int>(i)), SG::g_UnlockedGuns[i]);
      break;
    case Prefs::PlayerCash: WriteInt(Key(d), SG::g_UserCash); break;
    case Prefs::PlayerRank: WriteInt(Key(d), SG::g_PlayerRank); break;
    case Prefs::EnvironmentsUnLocked:
      for (size_t i = 0; i < SG::g_UnlockedEnvironments.size(); ++i) {
        WriteInt(Key(d, static_cast<int>(i)), SG::g_UnlockedEnvironments[i]);
      }
      break;
    case Prefs::LeftHand: WriteInt(Key(d), SG::gToggleOn); break;
    case Prefs::EnvirLevelsUnlocked:
      // The count of elements is that of the environments array (both hold 3).
      for (size_t i = 0; i < SG::g_UnlockedEnvironments.size() && i < SG::g_LevelsUnlockedEnvironment.size(); ++i) {
        WriteInt(Key(d, static_cast<int>(i)), SG::g_LevelsUnlockedEnvironment[i]);
      }
      break;
    case Prefs::SoundVol: WriteFloat(Key(d), SG::g_SoundValue); break;
    case Prefs::MusicVol: WriteFloat(Key(d), SG::g_MusicVolume); break;
    case Prefs::LastSelectedGun: WriteInt(Key(d), SG::g_SelectedGun); break;
    // The ten gun values share one path: GunStats gets the enumerator alone, without a gun index.
    case Prefs::magU:
    case Prefs::MagzineSize:
    case Prefs::Range:
    case Prefs::rangeU:
    case Prefs::FireRate:
    case Prefs::frU:
    case Prefs::Zoom:
    case Prefs::zoomU:
    case Prefs::Damage:
    case Prefs::damU: WriteStat(d); break;
  }
}

void PlayerPrefsManager::GetSoundMusic() {
  ReadFloat(Key(Prefs::MusicVol), ScriptGlobal::g_MusicVolume);
  ReadFloat(Key(Prefs::SoundVol), ScriptGlobal::g_SoundValue);
}

void PlayerPrefsManager::GetLeftRightHand() { ReadInt(Key(Prefs::LeftHand), ScriptGlobal::gToggleOn); }
void PlayerPrefsManager::GetUserCash() {
  ReadInt(Key(Prefs::PlayerCash), ScriptGlobal::g_UserCash);
  // Only the lower limit can take effect, since the upper one is the largest int.
  Clamp(Key(Prefs::PlayerCash), ScriptGlobal::g_UserCash, 0, std::numeric_limits<int>::max());
}

void PlayerPrefsManager::GetUserRank() {
  ReadInt(Key(Prefs::PlayerRank), ScriptGlobal::g_PlayerRank);
  // Rank 0 is the start value, so the range holds four ranks, 0 to 3.
  Clamp(Key(Prefs::PlayerRank), ScriptGlobal::g_PlayerRank, 0, kHighestRank);
}

void PlayerPrefsManager::GetUnlockedEnvironments() {
  auto& a = ScriptGlobal::g_UnlockedEnvironments;
  // An element without a stored key keeps its value, so on a first run environment 0 stays at its
  // start value of 1.
  for (size_t i = 0; i < a.size(); ++i) ReadInt(Key(Prefs::EnvironmentsUnLocked, static_cast<int>(i)), a[i]);
}

void PlayerPrefsManager::GetUnlockedGuns() {
  auto& a = ScriptGlobal::g_UnlockedGuns;
  // As with the environments, gun 0 keeps its start value of 1 when nothing is stored.
  for (size_t i = 0; i < a.size(); ++i) ReadInt(Key(Prefs::GunsUnlocked, static_cast<int>(i)), a[i]);
}

void PlayerPrefsManager::GetUnlockedLevelsOfEnv() {
  auto& a = ScriptGlobal::g_LevelsUnlockedEnvironment;
  // The same double bound as in SetPlayerPrefValue, so loading and saving cover the same keys.
  for (size_t i = 0; i < ScriptGlobal::g_UnlockedEnvironments.size() && i < a.size(); ++i) {
    std::string key = Key(Prefs::EnvirLevelsUnlocked, static_cast<int>(i));
    ReadInt(key, a[i]);
    // The value is a count, not an index, so 35 itself is valid; a stored 40 becomes 35.
    Clamp(key, a[i], 0, kLevelsPerEnvironment);
  }
}

void PlayerPrefsManager::GetRAAHK() {
  // Each key is paired with a pointer to its counter, so the loop reads and clamps the
  // ScriptGlobal field itself, not a copy.
  for (auto [key, count] : {std::pair{Prefs::AvailableAS, &ScriptGlobal::g_availableAirSupports},
                            std::pair{Prefs::AvailableHK, &ScriptGlobal::g_availableHealthKits},
                            std::pair{Prefs::AvailableR, &ScriptGlobal::g_availableRockets}}) {
    ReadInt(Key(key), *count);
    Clamp(Key(key), *count, 0, std::numeric_limits<int>::max());
  }
}

// In these five readers the value's key comes first and the upgrade's key second. Both have the
// same type, so the compiler would not notice a swap.
void PlayerPrefsManager::GetMagzine() { ReadStat("GetMagzine", Prefs::MagzineSize, Prefs::magU); }
void PlayerPrefsManager::GetRange() { ReadStat("GetRange", Prefs::Range, Prefs::rangeU); }
void PlayerPrefsManager::GetFireRate() { ReadStat("GetFireRate", Prefs::FireRate, Prefs::frU); }
void PlayerPrefsManager::GetZoom() { ReadStat("GetZoom", Prefs::Zoom, Prefs::zoomU); }
void PlayerPrefsManager::GetDamage() { ReadStat("GetDamage", Prefs::Damage, Prefs::damU); }

void PlayerPrefsManager::GetGunStats() {
  GetMagzine();
  GetRange();
  GetFireRate();
  GetZoom();
  GetDamage();
}

void PlayerPrefsManager::GetLastSelectedGun() {
  // A reference, so both the read and the fallback below change the global selection directly.
  int& gun = ScriptGlobal::g_SelectedGun;
  ReadInt(Key(Prefs::LastSelectedGun), gun);
  // The weapon list when there is one, else the owned-guns array, bounds the gun number.
  GunStats* guns = GunStats::Current();
  // Without a weapon list the five entries of g_UnlockedGuns set the limit: a stored 4 is kept and
  // a stored 5 falls back to 0.
  int count = guns ? guns->GunCount() : static_cast<int>(ScriptGlobal::g_UnlockedGuns.size());
  // With a count of 0 the result is still gun 0, so the selection alone does not prove that a gun
  // exists.
  if (gun < 0 || gun >= count) {
    engine::logWarning("GetLastSelectedGun: the stored gun ", gun, " names no gun of ", count, "; gun 0 is used");
    gun = 0;
  }
}

// On a fresh run with gun 2 stored, the gun stats are read while the selection is still 0, and
// only the last step makes it 2.
void PlayerPrefsManager::GetAllPlayerPrefs() {
  GetSoundMusic();
  GetLeftRightHand();
  GetUserCash();
  GetUserRank();
  GetUnlockedEnvironments();
  GetUnlockedGuns();
  GetUnlockedLevelsOfEnv();
  // These address the gun held before the load: LastSelectedGun is read last.
  GetGunStats();
  GetRAAHK();
  GetLastSelectedGun();
}
