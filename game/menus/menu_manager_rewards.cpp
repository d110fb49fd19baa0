// MenuManager: what the reward side shows — cash labels, rank badge and the bullets left.
#include <string>

#include "engine/core/float_chars.h"
#include "engine/core/scene_object.h"
#include "game/core/player_prefs_manager.h"
#include "game/core/script_global.h"
#include "game/menus/menu_manager.h"
#include "game/weapons/weapon.h"
#include "game/weapons/weapon_manager.h"

void MenuManager::UpdateUserCashText() {
  Save(PlayerPrefsManager::EnumPlayerPrefs::PlayerCash);
  std::string text = std::to_string(ScriptGlobal::g_UserCash);
  text.insert(text.begin(), '$');
  for (const auto& label : m_txtUserCash) {
    if (engine::Text* t = label.get()) t->setText(text);
  }
}

void MenuManager::CheckPlayerRank() {
  int rank = ScriptGlobal::g_PlayerRank;
  if (rank < 0 || rank > 2 || rank >= static_cast<int>(spriteRank.size())) return;
  for (const auto& img : m_imgPlayerRank) {
    if (engine::Image* i = img.get()) i->sprite = spriteRank[static_cast<size_t>(rank)];
  }
}

void MenuManager::RemainingBullets() {
  WeaponManager* wm = WeaponManager::Instance();
  const Weapon* gun = wm ? wm->WeaponAt(ScriptGlobal::g_SelectedGun) : nullptr;
  if (!gun) return;
  bulletsLeft = gun->Magzine.u_Current - static_cast<float>(gun->m_BulletsFired);
  // The shortest decimal form (a whole number shows no point), built without the heap: this
  // runs on every shot.
  char buf[32];
  std::string_view text = engine::floatChars(buf, buf + sizeof buf, bulletsLeft);
  if (engine::Text* t = m_TxtRemainingBulletsR.get()) t->setText(text);
  if (engine::Text* t = m_TxtRemainingBulletsL.get()) t->setText(text);
}
