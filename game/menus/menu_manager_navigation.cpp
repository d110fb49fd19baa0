// MenuManager: the navigation buttons and the choice of environment and level.
#include <string>

#include "engine/app/services.h"
#include "engine/core/scene_object.h"
#include "engine/core/world.h"
#include "engine/ui/button.h"
#include "engine/ui/text.h"
#include "game/core/script_global.h"
#include "game/menus/menu_manager.h"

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

void MenuManager::OnBtnSettingClick() {
  PlayClickSound();
  SelectMenu(EnumMenus::Settings);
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
    case EnumMenus::Congrat:
      if (ScriptGlobal::g_RankPromoted) {
        SelectMenu(EnumMenus::GameComplete);
        ScriptGlobal::g_RankPromoted = false;
      } else if (ScriptGlobal::g_watchVideoPressed) {
        // A video reward was showing: back to where that reward belongs.
        ScriptGlobal::g_watchVideoPressed = false;
        switch (ScriptGlobal::g_watchVideoNo) {
          case 0: SelectMenu(EnumMenus::MainMenu); break;
          case 1: SelectMenu(EnumMenus::EnvironmentSelection); break;
          case 2: SelectMenu(EnumMenus::GamePlay); break;
          case 3:  // the level was passed: on to the next one
            PlayClickSound();
            ++ScriptGlobal::g_SelectedLevel;
            world().loadScene(1);
            break;
          default: break;
        }
      } else {
        // A purchase or upgrade message returns to the gun selection.
        SelectMenu(EnumMenus::GunSelection);
      }
      break;
    default: break;  // Loading, GamePlay, None: nothing
  }
}

void MenuManager::btnEnvironmentSelection(int en) {
  ScriptGlobal::g_SelectedEnvironment = en;
  SetLevelsLockStatus();
}

// Level i is open while i is at most the count of completed levels of the environment; a
// closed level's button is not interactable and its caption is hidden.
void MenuManager::SetLevelsLockStatus() {
  engine::SceneObject* levels = m_PnlLevels.get();
  if (!levels) return;
  int e = ScriptGlobal::g_SelectedEnvironment;
  int open = e >= 0 && e < 3 ? ScriptGlobal::g_LevelsUnlockedEnvironment[static_cast<size_t>(e)] : 0;
  for (int i = 0; i < levels->childCount(); ++i) {
    engine::SceneObject* slot = levels->child(i);
    engine::Button* button = slot->getComponentInChildren<engine::Button>(true);
    if (!button) continue;
    button->interactable = i <= open;
    engine::Text* caption = button->object().getComponentInChildren<engine::Text>(true);
    if (caption && &caption->object() != &button->object()) caption->object().setActive(i <= open);
  }
}

// Only open environments can be chosen.
void MenuManager::SetEnvironmentButtonStatus() {
  for (size_t i = 0; i < m_btnEnvironment.size(); ++i) {
    engine::Button* b = m_btnEnvironment[i].get();
    if (b) b->interactable = i < ScriptGlobal::g_UnlockedEnvironments.size() && ScriptGlobal::g_UnlockedEnvironments[i] == 1;
  }
}

void MenuManager::btnSelectLevel(int ln) {
  ScriptGlobal::g_SelectedLevel = ln;
  SelectMenu(EnumMenus::Loading);
  world().loadScene(1);
  PlayClickSound();
}
