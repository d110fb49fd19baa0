/*
 * Passes button presses on to the MenuManager, which does the work. The menu is looked up at each
 * press and no pointer to it is kept, so a press with no menu present does nothing. The strike
 * buttons go straight through, while the video offers play the click sound first, because
 * MenuManager's own offer methods do not play it.
 */
#include "game/menus/strike_controls.h"

#include "engine/core/type_registry.h"
#include "game/menus/menu_manager.h"

REDOUBT_COMPONENT(StrikeControls) {
  t.method("btnJetAttack", &StrikeControls::btnJetAttack);
  t.method("btnRocketAttack", &StrikeControls::btnRocketAttack);
  t.method("btnHealthKit", &StrikeControls::btnHealthKit);
  t.method("OnbtnVidAA", &StrikeControls::OnbtnVidAA);
  t.method("OnbtnVidR", &StrikeControls::OnbtnVidR);
  t.method("OnbtnVidHK", &StrikeControls::OnbtnVidHK);
}

void StrikeControls::btnJetAttack() {
  if (MenuManager* m = MenuManager::instance.get()) m->btnJetAttack();
}

void StrikeControls::btnRocketAttack() {
  if (MenuManager* m = MenuManager::instance.get()) m->btnRocketAttack();
}

void StrikeControls::btnHealthKit() {
  if (MenuManager* m = MenuManager::instance.get()) m->btnHealthKit();
}

void StrikeControls::OnbtnVidAA() {
  if (MenuManager* m = MenuManager::instance.get()) {
    m->PlayClickSound();
    m->OnbtnVidAA();
  }
}

void StrikeControls::OnbtnVidR() {
  if (MenuManager* m = MenuManager::instance.get()) {
    m->PlayClickSound();
    m->OnbtnVidR();
  }
}

void StrikeControls::OnbtnVidHK() {
  if (MenuManager* m = MenuManager::instance.get()) {
    m->PlayClickSound();
    m->OnbtnVidHK();
  }
}
