/*
 * Connects the calendar's buttons to the game's cash and menus. onCreate adds named calls to the
 * buttons; the claim handler lets DailyRewards grant the prize, and the prize stays with the
 * interface until the close handler adds it to the cash. Claiming alone therefore does not change
 * g_UserCash here.
 */
#include "game/menus/daily_rewards_menu_link.h"

#include "engine/core/scene_object.h"
#include "engine/core/type_registry.h"
#include "engine/services/daily_rewards.h"
#include "game/audio/sounds_manager.h"
#include "game/core/prefs_store.h"
#include "game/core/script_global.h"
#include "game/menus/menu_manager.h"

REDOUBT_COMPONENT(DailyRewardsMenuLink) {
  t.method("OnBtnClaimClick", &DailyRewardsMenuLink::OnBtnClaimClick);
  t.method("OnBtnCloseRewardClick", &DailyRewardsMenuLink::OnBtnCloseRewardClick);
}

namespace {

void PlayClickSound() {
  SoundsManager* s = SoundsManager::Instance();
  MenuManager* menu = MenuManager::instance.get();
  if (s && menu) s->PlaySound(menu->m_SoundBtnClick, s->m_SoundSourceMenu, s->m_MenuSounds);
}

}  // namespace

// The interface is looked up on this same object at each use, and the handlers cope with null.
engine::DailyRewardsInterface* DailyRewardsMenuLink::Interface() const {
  return getComponent<engine::DailyRewardsInterface>();
}

void DailyRewardsMenuLink::onCreate() {
  engine::DailyRewardsInterface* ui = Interface();
  if (!ui) return;
  if (engine::Button* claim = ui->btnClaim.get()) {
    // The call is found by its text, so the part after the dot has to match a name registered
    // above.
    claim->onClick.push_back(engine::UiCall{&object(), "DailyRewardsMenuLink.OnBtnClaimClick", ""});
  }
  if (engine::Button* close = ui->btnCloseReward.get()) {
    close->onClick.push_back(engine::UiCall{&object(), "DailyRewardsMenuLink.OnBtnCloseRewardClick", ""});
  }
  // The calendar's own back button leaves through the menus' back navigation (to the main menu).
  engine::SceneObject* back = ui->btnBack.get();
  engine::Button* backButton = back ? back->getComponent<engine::Button>() : nullptr;
  MenuManager* menu = MenuManager::instance.get();
  if (backButton && menu) {
    backButton->onClick.push_back(engine::UiCall{&menu->object(), "MenuManager.OnBtnBackClick", ""});
  }
}

void DailyRewardsMenuLink::OnBtnClaimClick() {
  PlayClickSound();
  if (engine::DailyRewards* rewards = engine::DailyRewards::instance()) rewards->claimPrize();
  if (engine::DailyRewardsInterface* ui = Interface()) {
    // Cleared before updateUI, so the redraw already sees that nothing is left to claim.
    ui->readyToClaim = false;
    ui->updateUI();
  }
}

void DailyRewardsMenuLink::OnBtnCloseRewardClick() {
  PlayClickSound();
  engine::DailyRewardsInterface* ui = Interface();
  // Paid once: the panel forgets its prize when it is collected.
  if (const engine::DailyPrize* prize = ui ? ui->shownPrize() : nullptr) {
    // Add first, clear second: the prize is read through a pointer obtained from the interface.
    // With 100 in cash and a prize of 50, the first press gives 150; a second finds no prize and
    // leaves 150.
    ScriptGlobal::g_UserCash = prefs::SaturatingAdd(ScriptGlobal::g_UserCash, prize->reward);
    ui->clearShownPrize();
  }
  MenuManager* menu = MenuManager::instance.get();
  // Runs after the payment because it saves the balance as well as showing it.
  if (menu) menu->UpdateUserCashText();
  if (ui) {
    if (engine::SceneObject* panel = ui->panelReward.get()) panel->setActive(false);
    if (engine::SceneObject* back = ui->btnBack.get()) back->setActive(true);
    engine::DailyRewards* rewards = engine::DailyRewards::instance();
    // The calendar window stays open only if the rewards object exists and asks for it.
    if (engine::SceneObject* window = ui->canvas.get()) window->setActive(rewards && rewards->keepOpen);
  }
  if (menu) {
    if (engine::SceneObject* back = menu->m_BtnBack.get()) back->setActive(true);
    menu->SelectMenu(EnumMenus::MainMenu);
  }
}
