/*
 * Each handler looks up the weapon manager at the moment of the press and forwards to its method
 * of the same name. Without a manager the press has no effect.
 */
#include "game/weapons/weapon_controls.h"

#include "engine/core/type_registry.h"
#include "game/weapons/weapon_manager.h"

// Buttons refer to the handlers by name, so these strings must match the ones used in the HUD's
// file.
REDOUBT_COMPONENT(WeaponControls) {
  t.method("OnFireBtnDown", &WeaponControls::OnFireBtnDown);
  t.method("OnFireBtnUp", &WeaponControls::OnFireBtnUp);
  t.method("OnReloadBtnDown", &WeaponControls::OnReloadBtnDown);
  t.method("OnBtnSwitchWeapon", &WeaponControls::OnBtnSwitchWeapon);
}

void WeaponControls::OnFireBtnDown() {
  if (WeaponManager* wm = WeaponManager::Instance()) wm->OnFireBtnDown();
}
void WeaponControls::OnFireBtnUp() {
  if (WeaponManager* wm = WeaponManager::Instance()) wm->OnFireBtnUp();
}
void WeaponControls::OnReloadBtnDown() {
  if (WeaponManager* wm = WeaponManager::Instance()) wm->OnReloadBtnDown();
}
void WeaponControls::OnBtnSwitchWeapon() {
  if (WeaponManager* wm = WeaponManager::Instance()) wm->OnBtnSwitchWeapon();
}
