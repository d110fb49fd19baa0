// The menu component's bullet counter.
#include "engine/core/float_chars.h"
#include "game/core/script_global.h"
#include "game/menus/menu_manager.h"
#include "game/weapons/weapon.h"
#include "game/weapons/weapon_manager.h"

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
