// MenuManager: the navigation buttons — play, pause, quit, settings, daily rewards, home,
// restart, next level, back, rate and privacy.
#include <string>

#include "engine/app/services.h"
#include "engine/core/log.h"
#include "engine/core/scene_object.h"
#include "engine/core/world.h"
#include "game/core/manager.h"
#include "game/core/script_global.h"
#include "game/menus/menu_manager.h"
#include "game/menus/store_pages.h"

void MenuManager::OnBtnPlayClick() {
  PlayClickSound();
  if (m_SelectedMenu == EnumMenus::GunSelection) SelectMenu(EnumMenus::EnvironmentSelection);
  else if (m_SelectedMenu == EnumMenus::MainMenu) SelectMenu(EnumMenus::GunSelection);
}

void MenuManager::OnBtnPauseClick() {
  PlayClickSound();
  SelectMenu(EnumMenus::Pause);
}

void MenuManager::OnBtnQuitClick() {
  PlayClickSound();
  SelectMenu(EnumMenus::Quit);
}

void MenuManager::OnBtnYesQuitClick() {
  if (engine::AppServices* app = engine::services().app) app->quit();
}

void MenuManager::OnBtnDailyRewardsClick() {
  PlayClickSound();
  SelectMenu(EnumMenus::DailyRewards);
}

void MenuManager::OnBtnSettingClick() {
  PlayClickSound();
  SelectMenu(EnumMenus::Settings);
}

void MenuManager::OnBtnHomeClick() {
  PlayClickSound();
  ResetValues();
  // The persistent root goes; the menu scene builds a fresh one.
  if (Manager* root = Manager::instance.get()) world().destroy(&root->object());
  world().loadScene(0);
  SelectMenu(EnumMenus::MainMenu);
}

void MenuManager::OnBtnRestartClick() {
  PlayClickSound();
  ResetValues();
  world().loadScene(1);
}

void MenuManager::OnBtnNextLevelClick() {
  PlayClickSound();
  ResetValues();
  // Past the last level of a battlefield there is no level to load: the player picks the next
  // battlefield or a level to replay.
  if (ScriptGlobal::g_SelectedLevel + 1 >= LevelCount()) {
    SelectMenu(EnumMenus::EnvironmentSelection);
    return;
  }
  ScriptGlobal::g_SelectedLevel += 1;
  world().loadScene(1);
}

void MenuManager::OnBtnRateUsClick() {
  PlayClickSound();
  if (engine::AppServices* app = engine::services().app) app->openUrl(std::string(kStorePagePrefix) + packageName);
}

void MenuManager::btnPrivacyPolicy() {
  if (engine::AppServices* app = engine::services().app) app->openUrl(kPrivacyPolicyUrl);
  engine::logInfo("Privacy Policy");
}

void MenuManager::OnBtnBackClick() {
  PlayClickSound();
  switch (m_SelectedMenu) {
    case EnumMenus::MainMenu: SelectMenu(EnumMenus::Quit); break;
    case EnumMenus::GunSelection: SelectMenu(EnumMenus::MainMenu); break;
    case EnumMenus::EnvironmentSelection: SelectMenu(EnumMenus::GunSelection); break;
    case EnumMenus::Settings:
      SelectMenu(world().activeScene().buildIndex == 0 ? EnumMenus::MainMenu : EnumMenus::GamePlay);
      break;
    case EnumMenus::Pause: SelectMenu(EnumMenus::GamePlay); break;
    case EnumMenus::GameComplete:
    case EnumMenus::GameOver:
    case EnumMenus::Quit:
    case EnumMenus::DailyRewards: SelectMenu(EnumMenus::MainMenu); break;
    case EnumMenus::PopUp:
    case EnumMenus::Insufficientbalance: SelectMenu(EnumMenus::GunSelection); break;
    case EnumMenus::PnlPopUpVideoAd: SelectMenu(EnumMenus::GamePlay); break;
    case EnumMenus::PnlPopUpVideoAdEnv: SelectMenu(EnumMenus::EnvironmentSelection); break;
    case EnumMenus::Congrat: LeaveCongrats(); break;
    default: break;  // Loading, GamePlay, None: nothing
  }
}

// The promotion message returns to the level-complete panel; a video reward's message follows
// the reward; a purchase or upgrade message returns to the shop.
void MenuManager::LeaveCongrats() {
  if (ScriptGlobal::g_RankPromoted) {
    SelectMenu(EnumMenus::GameComplete);
    ScriptGlobal::g_RankPromoted = false;
    return;
  }
  if (ScriptGlobal::g_watchVideoPressed) {
    ScriptGlobal::g_watchVideoPressed = false;
    switch (ScriptGlobal::g_watchVideoNo) {
      case 0: SelectMenu(EnumMenus::MainMenu); break;
      case 1: SelectMenu(EnumMenus::EnvironmentSelection); break;
      case 2: SelectMenu(EnumMenus::GamePlay); break;
      case 3: OnBtnNextLevelClick(); break;
      default: break;
    }
    return;
  }
  SelectMenu(EnumMenus::GunSelection);
}
