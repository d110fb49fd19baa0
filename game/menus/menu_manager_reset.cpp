// MenuManager: the reset when a level is left (home, restart, next level).
#include "engine/core/scene_object.h"
#include "engine/ui/button.h"
#include "engine/ui/slider.h"
#include "game/core/player_reset.h"
#include "game/core/script_global.h"
#include "game/effects/menu_animation.h"
#include "game/menus/menu_manager.h"
#include "game/hud/ui_manager.h"
#include "game/weapons/weapon.h"
#include "game/weapons/weapon_manager.h"

namespace {

// Puts the player's health, the selected gun's magazine and zoom, and the air strike button back
// to a fresh state when a level is left. The navigation buttons call ResetValues before they load
// a scene or destroy the root. Each object is looked up anew, and whatever is absent is skipped.
engine::Slider* SliderOn(const engine::ObjectRef& o) {
  engine::SceneObject* s = o.get();
  return s ? s->getComponent<engine::Slider>() : nullptr;
}

}  // namespace

void MenuManager::ResetValues() {
  StopLevelCompleteAnimations();
  if (PlayerReset* player = PlayerReset::Current()) {
    float health = player->ResetHealth();
    if (engine::Slider* bar = m_sldPlayerHealth.get()) bar->setValue(health);
  }
  WeaponManager* wm = WeaponManager::Instance();
  Weapon* gun = wm ? wm->WeaponAt(ScriptGlobal::g_SelectedGun) : nullptr;
  if (gun) {
    // Zeroed before RemainingBullets, which works out the bullets left from this same gun's count;
    // the other order would show the old number.
    gun->m_BulletsFired = 0;
    RemainingBullets();
  }
  UIManager* ui = UIManager::Instance();
  if (ui) {
    if (engine::SceneObject* hit = ui->m_PlayerBulletHitInd.get()) hit->setActive(false);
    engine::Slider* right = SliderOn(ui->m_ZoomSldR);
    if (gun && right) {
      // No zoom: the sliders' top; both layouts show it.
      gun->Zoom.u_Current = right->maxValue;
      right->setValueWithoutNotify(gun->Zoom.u_Current);
      if (engine::Slider* left = SliderOn(ui->m_ZoomSldL)) left->setValueWithoutNotify(gun->Zoom.u_Current);
      gun->Zoooom();
    }
  }
  // btnJetAttack disables this button on use, so it comes back only while at least one strike is
  // in stock.
  if (ScriptGlobal::g_availableAirSupports >= 1) {
    if (engine::Button* b = m_AeroplaneAttack.get()) b->interactable = true;
  }
}

void MenuManager::StopLevelCompleteAnimations() {
  engine::SceneObject* panel = m_PnlGameComplete.get();
  if (!panel) return;
  // Children 1 and 3 of the panel; a panel with fewer children just skips them.
  for (int i : {1, 3}) {
    engine::SceneObject* child = i < panel->childCount() ? panel->child(i) : nullptr;
    if (MenuAnimation* a = child ? child->getComponent<MenuAnimation>() : nullptr) a->setEnabled(false);
  }
}
