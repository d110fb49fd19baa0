// The guns' upgrade values in the save store: each stat as its live value and its level, under
// the keys of the selected gun.
#include "engine/core/log.h"
#include "game/core/prefs_store.h"
#include "game/core/script_global.h"
#include "game/weapons/weapon.h"
#include "game/weapons/weapon_manager.h"

namespace {

using Prefs = GunStats::Prefs;

struct StatKey {
  Prefs key;
  UpGrading Weapon::*stat;
  bool level;  // the upgrade level, else the live value
};

constexpr StatKey kStatKeys[] = {
    {Prefs::magU, &Weapon::Magzine, true},     {Prefs::MagzineSize, &Weapon::Magzine, false},
    {Prefs::Range, &Weapon::Range, false},     {Prefs::rangeU, &Weapon::Range, true},
    {Prefs::FireRate, &Weapon::FireRate, false}, {Prefs::frU, &Weapon::FireRate, true},
    {Prefs::Zoom, &Weapon::Zoom, false},       {Prefs::zoomU, &Weapon::Zoom, true},
    {Prefs::Damage, &Weapon::Damage, false},   {Prefs::damU, &Weapon::Damage, true},
};

const StatKey* Find(Prefs key) {
  for (const StatKey& k : kStatKeys) {
    if (k.key == key) return &k;
  }
  return nullptr;
}

// The gun whose stats the per-gun keys address now; null when g_SelectedGun names none (logged).
Weapon* SelectedGun(const WeaponManager& wm, const char* what) {
  Weapon* w = wm.WeaponAt(ScriptGlobal::g_SelectedGun);
  if (!w) engine::logWarning(what, ": no gun ", ScriptGlobal::g_SelectedGun, " to read or write");
  return w;
}

}  // namespace

void WeaponManager::ReadGunStat(const char* what, Prefs valueKey, Prefs levelKey) {
  const StatKey* k = Find(valueKey);
  Weapon* w = k ? SelectedGun(*this, what) : nullptr;
  if (!w) return;
  UpGrading& u = w->*(k->stat);
  prefs::ReadFloat(PlayerPrefsManager::Key(valueKey, ScriptGlobal::g_SelectedGun), u.u_Current);
  prefs::ReadInt(PlayerPrefsManager::Key(levelKey, ScriptGlobal::g_SelectedGun), u.u);
}

void WeaponManager::WriteGunStat(Prefs key) {
  const StatKey* k = Find(key);
  Weapon* w = k ? SelectedGun(*this, "SetPlayerPrefValue") : nullptr;
  if (!w) return;
  const UpGrading& u = w->*(k->stat);
  std::string name = PlayerPrefsManager::Key(key, ScriptGlobal::g_SelectedGun);
  if (k->level) prefs::WriteInt(name, u.u);
  else prefs::WriteFloat(name, u.u_Current);
}
