#include "game/core/player_prefs_manager.h"

#include <span>

#include "engine/app/services.h"
#include "engine/core/type_registry.h"
#include "engine/core/world.h"
#include "engine/store/key_value_store.h"
#include "game/core/script_global.h"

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

}  // namespace

PlayerPrefsManager* PlayerPrefsManager::Instance() {
  if (!instance_.alive()) {
    engine::World* w = engine::World::current();
    instance_ = engine::Ref<PlayerPrefsManager>(w ? w->findFirst<PlayerPrefsManager>(true) : nullptr);
  }
  return instance_.get();
}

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
    default:
      // The per-gun values are written by the weapons' save code.
      break;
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

void PlayerPrefsManager::GetLastSelectedGun() { ReadInt(Key(Prefs::LastSelectedGun), ScriptGlobal::g_SelectedGun); }

void PlayerPrefsManager::GetAllPlayerPrefs() {
  GetSoundMusic();
  GetLeftRightHand();
  GetUserCash();
  GetUserRank();
  GetUnlockedEnvironments();
  GetUnlockedGuns();
  GetUnlockedLevelsOfEnv();
  // The five per-gun readers come here, once the guns exist.
  GetRAAHK();
  GetLastSelectedGun();
}
