#include "game/core/player_prefs_manager.h"

#include <span>

#include "engine/app/services.h"
#include "engine/core/log.h"
#include "engine/core/type_registry.h"
#include "engine/core/world.h"
#include "engine/store/key_value_store.h"
#include "game/core/script_global.h"
#include "game/weapons/weapon.h"
#include "game/weapons/weapon_manager.h"
#include "game/core/singleton.h"

using Prefs = PlayerPrefsManager::EnumPlayerPrefs;

template <>
std::span<const char* const> engine::enumNames<Prefs>() {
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

engine::KeyValueStore* Store() { return engine::services().store; }

void WriteInt(const std::string& key, int v) {
  if (auto* s = Store()) s->setInt(key, v);
}
void WriteFloat(const std::string& key, float v) {
  if (auto* s = Store()) s->setFloat(key, v);
}
// A read falls back to the field's current value, so an absent key changes nothing.
void ReadInt(const std::string& key, int& field) {
  if (auto* s = Store()) field = s->getInt(key, field);
}
void ReadFloat(const std::string& key, float& field) {
  if (auto* s = Store()) field = s->getFloat(key, field);
}

// The gun whose stats the per-gun keys address now; null when g_SelectedGun names none (logged).
Weapon* SelectedGun(const char* what) {
  WeaponManager* wm = WeaponManager::Instance();
  if (!wm) return nullptr;  // a scene without guns: nothing to read or write
  Weapon* w = wm->WeaponAt(ScriptGlobal::g_SelectedGun);
  if (!w) engine::logWarning(what, ": no gun ", ScriptGlobal::g_SelectedGun, " to read or write");
  return w;
}

// One stat: its float live value and its int upgrade level, under their two key names.
void ReadStat(const char* what, Prefs valueKey, Prefs levelKey, UpGrading Weapon::*stat) {
  Weapon* w = SelectedGun(what);
  if (!w) return;
  UpGrading& u = w->*stat;
  ReadFloat(PlayerPrefsManager::Key(valueKey, ScriptGlobal::g_SelectedGun), u.u_Current);
  ReadInt(PlayerPrefsManager::Key(levelKey, ScriptGlobal::g_SelectedGun), u.u);
}

void WriteStatValue(Prefs d, UpGrading Weapon::*stat) {
  if (Weapon* w = SelectedGun("SetPlayerPrefValue")) {
    WriteFloat(PlayerPrefsManager::Key(d, ScriptGlobal::g_SelectedGun), (w->*stat).u_Current);
  }
}

void WriteStatLevel(Prefs d, UpGrading Weapon::*stat) {
  if (Weapon* w = SelectedGun("SetPlayerPrefValue")) {
    WriteInt(PlayerPrefsManager::Key(d, ScriptGlobal::g_SelectedGun), (w->*stat).u);
  }
}

}  // namespace

PlayerPrefsManager* PlayerPrefsManager::Instance() { return CachedInstance(instance_); }

std::string PlayerPrefsManager::Key(EnumPlayerPrefs d) {
  return engine::enumNames<Prefs>()[static_cast<size_t>(d)];
}

std::string PlayerPrefsManager::Key(EnumPlayerPrefs d, int index) { return Key(d) + std::to_string(index); }

void PlayerPrefsManager::SetPlayerPrefValue(EnumPlayerPrefs d) {
  using SG = ScriptGlobal;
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
    case Prefs::magU: WriteStatLevel(d, &Weapon::Magzine); break;
    case Prefs::MagzineSize: WriteStatValue(d, &Weapon::Magzine); break;
    case Prefs::Range: WriteStatValue(d, &Weapon::Range); break;
    case Prefs::rangeU: WriteStatLevel(d, &Weapon::Range); break;
    case Prefs::FireRate: WriteStatValue(d, &Weapon::FireRate); break;
    case Prefs::frU: WriteStatLevel(d, &Weapon::FireRate); break;
    case Prefs::Zoom: WriteStatValue(d, &Weapon::Zoom); break;
    case Prefs::zoomU: WriteStatLevel(d, &Weapon::Zoom); break;
    case Prefs::Damage: WriteStatValue(d, &Weapon::Damage); break;
    case Prefs::damU: WriteStatLevel(d, &Weapon::Damage); break;
  }
}

void PlayerPrefsManager::GetSoundMusic() {
  ReadFloat(Key(Prefs::MusicVol), ScriptGlobal::g_MusicVolume);
  ReadFloat(Key(Prefs::SoundVol), ScriptGlobal::g_SoundValue);
}

void PlayerPrefsManager::GetLeftRightHand() { ReadInt(Key(Prefs::LeftHand), ScriptGlobal::gToggleOn); }
void PlayerPrefsManager::GetUserCash() { ReadInt(Key(Prefs::PlayerCash), ScriptGlobal::g_UserCash); }
void PlayerPrefsManager::GetUserRank() { ReadInt(Key(Prefs::PlayerRank), ScriptGlobal::g_PlayerRank); }

void PlayerPrefsManager::GetUnlockedEnvironments() {
  auto& a = ScriptGlobal::g_UnlockedEnvironments;
  for (size_t i = 0; i < a.size(); ++i) ReadInt(Key(Prefs::EnvironmentsUnLocked, static_cast<int>(i)), a[i]);
}

void PlayerPrefsManager::GetUnlockedGuns() {
  auto& a = ScriptGlobal::g_UnlockedGuns;
  for (size_t i = 0; i < a.size(); ++i) ReadInt(Key(Prefs::GunsUnlocked, static_cast<int>(i)), a[i]);
}

void PlayerPrefsManager::GetUnlockedLevelsOfEnv() {
  auto& a = ScriptGlobal::g_LevelsUnlockedEnvironment;
  for (size_t i = 0; i < ScriptGlobal::g_UnlockedEnvironments.size() && i < a.size(); ++i) {
    ReadInt(Key(Prefs::EnvirLevelsUnlocked, static_cast<int>(i)), a[i]);
  }
}

void PlayerPrefsManager::GetRAAHK() {
  ReadInt(Key(Prefs::AvailableAS), ScriptGlobal::g_availableAirSupports);
  ReadInt(Key(Prefs::AvailableHK), ScriptGlobal::g_availableHealthKits);
  ReadInt(Key(Prefs::AvailableR), ScriptGlobal::g_availableRockets);
}

void PlayerPrefsManager::GetMagzine() { ReadStat("GetMagzine", Prefs::MagzineSize, Prefs::magU, &Weapon::Magzine); }
void PlayerPrefsManager::GetRange() { ReadStat("GetRange", Prefs::Range, Prefs::rangeU, &Weapon::Range); }
void PlayerPrefsManager::GetFireRate() { ReadStat("GetFireRate", Prefs::FireRate, Prefs::frU, &Weapon::FireRate); }
void PlayerPrefsManager::GetZoom() { ReadStat("GetZoom", Prefs::Zoom, Prefs::zoomU, &Weapon::Zoom); }
void PlayerPrefsManager::GetDamage() { ReadStat("GetDamage", Prefs::Damage, Prefs::damU, &Weapon::Damage); }

void PlayerPrefsManager::GetGunStats() {
  GetMagzine();
  GetRange();
  GetFireRate();
  GetZoom();
  GetDamage();
}

void PlayerPrefsManager::GetLastSelectedGun() {
  int& gun = ScriptGlobal::g_SelectedGun;
  ReadInt(Key(Prefs::LastSelectedGun), gun);
  // The weapon list when there is one, else the owned-guns array, bounds the gun number.
  WeaponManager* wm = WeaponManager::Instance();
  int count = wm ? wm->WeaponCount() : static_cast<int>(ScriptGlobal::g_UnlockedGuns.size());
  if (gun < 0 || gun >= count) {
    engine::logWarning("GetLastSelectedGun: the stored gun ", gun, " names no gun of ", count, "; gun 0 is used");
    gun = 0;
  }
}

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
