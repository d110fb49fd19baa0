#include "game/menus/menu_manager.h"

#include <string>

#include "engine/core/scene_object.h"
#include "engine/core/type_registry.h"
#include "engine/core/world.h"
#include "game/audio/sounds_manager.h"
#include "game/core/battle_state.h"
#include "game/level/game_manager.h"
#include "game/core/singleton.h"
#include "game/core/player_prefs_manager.h"
#include "game/core/script_global.h"
#include "game/weapons/weapon_manager.h"

engine::Ref<MenuManager> MenuManager::instance;

REDOUBT_COMPONENT(MenuManager) {
  t.field("packageName", &MenuManager::packageName);
  t.field("m_SelectedMenu", &MenuManager::m_SelectedMenu);
  t.field("m_SoundBtnClick", &MenuManager::m_SoundBtnClick);
  t.field("m_SoundAchievement", &MenuManager::m_SoundAchievement);
  t.field("m_PnlMainMenu", &MenuManager::m_PnlMainMenu);
  t.field("m_PnlGunSelection", &MenuManager::m_PnlGunSelection);
  t.field("m_PnlEnvironmentSelection", &MenuManager::m_PnlEnvironmentSelection);
  t.field("m_PnlSettings", &MenuManager::m_PnlSettings);
  t.field("m_PnlPause", &MenuManager::m_PnlPause);
  t.field("m_PnlGameComplete", &MenuManager::m_PnlGameComplete);
  t.field("m_PnlGameOver", &MenuManager::m_PnlGameOver);
  t.field("m_PnlQuit", &MenuManager::m_PnlQuit);
  t.field("m_PnlLoading", &MenuManager::m_PnlLoading);
  t.field("m_PnlGamePlay", &MenuManager::m_PnlGamePlay);
  t.field("m_PnlDailyRewards", &MenuManager::m_PnlDailyRewards);
  t.field("m_PnlPopUp", &MenuManager::m_PnlPopUp);
  t.field("m_PnlPopUpVideoAd", &MenuManager::m_PnlPopUpVideoAd);
  t.field("m_PnlPopUpVideoAdEnv", &MenuManager::m_PnlPopUpVideoAdEnv);
  t.field("m_PnlInsufficientBalance", &MenuManager::m_PnlInsufficientBalance);
  t.field("m_PnlCongrats", &MenuManager::m_PnlCongrats);
  t.field("m_BtnBack", &MenuManager::m_BtnBack);
  t.field("m_txtUserCash", &MenuManager::m_txtUserCash);
  t.field("m_TxtEnemiesKilled", &MenuManager::m_TxtEnemiesKilled);
  t.field("m_TxtTanksDestroyed", &MenuManager::m_TxtTanksDestroyed);
  t.field("m_TxtJetsDestroyed", &MenuManager::m_TxtJetsDestroyed);
  t.field("m_TxtJeepsDestroyed", &MenuManager::m_TxtJeepsDestroyed);
  t.field("m_AeroplaneAttack", &MenuManager::m_AeroplaneAttack);
  t.field("m_txtLevelCompleteReward", &MenuManager::m_txtLevelCompleteReward);
  t.field("m_txtLevelNo", &MenuManager::m_txtLevelNo);
  t.field("m_PnlLevels", &MenuManager::m_PnlLevels);
  t.field("m_btnEnvironment", &MenuManager::m_btnEnvironment);
  t.field("m_sldPlayerHealth", &MenuManager::m_sldPlayerHealth);
  t.field("spriteRank", &MenuManager::spriteRank);
  t.field("m_imgPlayerRank", &MenuManager::m_imgPlayerRank);
  t.field("m_TxtRemainingBulletsR", &MenuManager::m_TxtRemainingBulletsR);
  t.field("m_TxtRemainingBulletsL", &MenuManager::m_TxtRemainingBulletsL);
  t.field("bulletsLeft", &MenuManager::bulletsLeft);
  t.method("SelectMenu", &MenuManager::SelectMenu);
  t.method("LevelFailed", &MenuManager::LevelFailed);
  t.method("UpdateUserCashText", &MenuManager::UpdateUserCashText);
  t.method("CheckPlayerRank", &MenuManager::CheckPlayerRank);
  t.method("PlayClickSound", &MenuManager::PlayClickSound);
  t.method("OnBtnPlayClick", &MenuManager::OnBtnPlayClick);
  t.method("OnBtnPauseClick", &MenuManager::OnBtnPauseClick);
  t.method("OnBtnQuitClick", &MenuManager::OnBtnQuitClick);
  t.method("OnBtnYesQuitClick", &MenuManager::OnBtnYesQuitClick);
  t.method("OnBtnSettingClick", &MenuManager::OnBtnSettingClick);
  t.method("OnBtnBackClick", &MenuManager::OnBtnBackClick);
  t.method("btnEnvironmentSelection", &MenuManager::btnEnvironmentSelection);
  t.method("SetLevelsLockStatus", &MenuManager::SetLevelsLockStatus);
  t.method("SetEnvironmentButtonStatus", &MenuManager::SetEnvironmentButtonStatus);
  t.method("btnSelectLevel", &MenuManager::btnSelectLevel);
  t.method("PlayAchievementSound", &MenuManager::PlayAchievementSound);
  t.method("RemainingBullets", &MenuManager::RemainingBullets);
  // Video offers, rewards and the support counters.
  t.field("m_txtPopUpVidTitle", &MenuManager::m_txtPopUpVidTitle);
  t.field("imgRewardINpOPuPvID", &MenuManager::imgRewardINpOPuPvID);
  t.field("spriteRewardINpOPuPvID", &MenuManager::spriteRewardINpOPuPvID);
  t.field("m_btnWatchVideoAds", &MenuManager::m_btnWatchVideoAds);
  t.field("m_RocketAttack", &MenuManager::m_RocketAttack);
  t.field("m_HealthKit", &MenuManager::m_HealthKit);
  t.field("m_btnVidAA", &MenuManager::m_btnVidAA);
  t.field("m_btnVidR", &MenuManager::m_btnVidR);
  t.field("m_btnVidHK", &MenuManager::m_btnVidHK);
  t.field("m_availableRockets", &MenuManager::m_availableRockets);
  t.field("m_availableHealthKits", &MenuManager::m_availableHealthKits);
  t.field("m_availableAirSupports", &MenuManager::m_availableAirSupports);
  t.method("OnBtnWatchVideoClick", &MenuManager::OnBtnWatchVideoClick);
  t.method("OnbtnVidR", &MenuManager::OnbtnVidR);
  t.method("OnbtnVidAA", &MenuManager::OnbtnVidAA);
  t.method("OnbtnVidHK", &MenuManager::OnbtnVidHK);
  t.method("MenuReward", &MenuManager::MenuReward);
  t.method("CheckRAAHK", &MenuManager::CheckRAAHK);
  MenuManager::ReflectStrikes(t);
}

void MenuManager::onCreate() {
  if (!RegisterInstance(instance, *this)) return;
  battle::AttachRunSwitch(*this, [](const engine::Component& menu) {
    return static_cast<const MenuManager&>(menu).m_SelectedMenu == EnumMenus::GamePlay;
  });
  battle::AttachAmmoDisplay(*this, [](engine::Component& menu) { static_cast<MenuManager&>(menu).RemainingBullets(); });
  battle::AttachKillLabel(HostileFamily::Soldier, *this, m_TxtEnemiesKilled);
  battle::AttachKillLabel(HostileFamily::Tank, *this, m_TxtTanksDestroyed);
  battle::AttachKillLabel(HostileFamily::Jeep, *this, m_TxtJeepsDestroyed);
  battle::AttachKillLabel(HostileFamily::Aircraft, *this, m_TxtJetsDestroyed);
}

void MenuManager::start() {
  if (PlayerPrefsManager* prefs = PlayerPrefsManager::Instance()) prefs->GetAllPlayerPrefs();
  // The persistent root is the parent of the interface object.
  engine::SceneObject* root = object().parent() ? object().parent() : &object();
  world().keepAcrossLoads(root);
  SelectMenu(EnumMenus::MainMenu);
  SetLevelsLockStatus();
  SetEnvironmentButtonStatus();
  UpdateUserCashText();
  RemainingBullets();
  CheckRAAHK();
  CheckPlayerRank();
  if (ScriptGlobal::isVideoLoaded) EnableWatchVideoButtons();
}

engine::SceneObject* MenuManager::PanelOf(EnumMenus m) const {
  switch (m) {
    case EnumMenus::MainMenu: return m_PnlMainMenu.get();
    case EnumMenus::GunSelection: return m_PnlGunSelection.get();
    case EnumMenus::EnvironmentSelection: return m_PnlEnvironmentSelection.get();
    case EnumMenus::Settings: return m_PnlSettings.get();
    case EnumMenus::Pause: return m_PnlPause.get();
    case EnumMenus::GameComplete: return m_PnlGameComplete.get();
    case EnumMenus::GameOver: return m_PnlGameOver.get();
    case EnumMenus::Quit: return m_PnlQuit.get();
    case EnumMenus::Loading: return m_PnlLoading.get();
    case EnumMenus::GamePlay: return m_PnlGamePlay.get();
    case EnumMenus::DailyRewards: return m_PnlDailyRewards.get();
    case EnumMenus::PopUp: return m_PnlPopUp.get();
    case EnumMenus::Congrat: return m_PnlCongrats.get();
    case EnumMenus::Insufficientbalance: return m_PnlInsufficientBalance.get();
    case EnumMenus::PnlPopUpVideoAd: return m_PnlPopUpVideoAd.get();
    case EnumMenus::PnlPopUpVideoAdEnv: return m_PnlPopUpVideoAdEnv.get();
    case EnumMenus::None: return nullptr;
  }
  return nullptr;
}

void MenuManager::HideAllPanels() {
  for (int v = 1; v <= 17; ++v) {
    if (engine::SceneObject* p = PanelOf(static_cast<EnumMenus>(v))) p->setActive(false);
  }
}

void MenuManager::Show(const engine::ObjectRef& panel) {
  if (engine::SceneObject* p = panel.get()) p->setActive(true);
}

void MenuManager::MoveBackButtonUnder(const engine::ObjectRef& panel) {
  engine::SceneObject* back = m_BtnBack.get();
  engine::SceneObject* p = panel.get();
  if (back && p) back->setParent(p, /*keepWorldPose=*/true);
}

void MenuManager::PlayClickSound() {
  if (SoundsManager* s = SoundsManager::Instance()) s->PlaySound(m_SoundBtnClick, s->m_SoundSourceMenu, s->m_MenuSounds);
}

void MenuManager::PlayAchievementSound() {
  if (SoundsManager* s = SoundsManager::Instance()) {
    s->PlaySound(m_SoundAchievement, s->m_SoundSourceMenu, s->m_MenuSounds);
  }
}

void MenuManager::SelectMenu(EnumMenus selectMenu) {
  // Every selection asks for the menu tune (it goes on if already playing); the gameplay panel
  // then switches to the battle tune.
  SoundsManager* sounds = SoundsManager::Instance();
  if (sounds) sounds->PlayMusic(EnumMusic::MENU);
  m_SelectedMenu = selectMenu;
  HideAllPanels();
  switch (selectMenu) {
    case EnumMenus::GunSelection:
      Show(m_PnlGunSelection);
      MoveBackButtonUnder(m_PnlGunSelection);
      break;
    case EnumMenus::EnvironmentSelection:
      Show(m_PnlEnvironmentSelection);
      MoveBackButtonUnder(m_PnlEnvironmentSelection);
      break;
    case EnumMenus::Settings:
      Show(m_PnlSettings);
      MoveBackButtonUnder(m_PnlSettings);
      break;
    case EnumMenus::GameComplete: {
      if (WeaponManager* wm = WeaponManager::Instance()) wm->OnFireBtnUp();
      Show(m_PnlGameComplete);
      // A replayed level never lowers the count of opened levels.
      int e = ScriptGlobal::g_SelectedEnvironment;
      int next = ScriptGlobal::g_SelectedLevel + 1;
      if (e >= 0 && e < static_cast<int>(ScriptGlobal::g_LevelsUnlockedEnvironment.size()) &&
          ScriptGlobal::g_LevelsUnlockedEnvironment[static_cast<size_t>(e)] < next) {
        ScriptGlobal::g_LevelsUnlockedEnvironment[static_cast<size_t>(e)] = next;
        if (PlayerPrefsManager* prefs = PlayerPrefsManager::Instance()) {
          prefs->SetPlayerPrefValue(PlayerPrefsManager::EnumPlayerPrefs::EnvirLevelsUnlocked);
        }
      }
      break;
    }
    case EnumMenus::GameOver:
      if (WeaponManager* wm = WeaponManager::Instance()) wm->OnFireBtnUp();
      Show(m_PnlGameOver);
      break;
    case EnumMenus::GamePlay:
      if (ScriptGlobal::isVideoLoaded) EnableWatchVideoButtons();
      if (sounds) sounds->PlayMusic(EnumMusic::GAMEPLAY);
      if (engine::Text* caption = m_txtLevelNo.get()) {
        caption->setText("Level # " + std::to_string(ScriptGlobal::g_SelectedLevel + 1));
      }
      Show(m_PnlGamePlay);
      if (GameManager* gm = GameManager::instance.get()) gm->startcounting = 0;
      break;
    case EnumMenus::None:
      break;
    default:
      Show(engine::ObjectRef(PanelOf(selectMenu)));
      break;
  }
}

void MenuManager::UpdateUserCashText() {
  if (PlayerPrefsManager* prefs = PlayerPrefsManager::Instance()) {
    prefs->SetPlayerPrefValue(PlayerPrefsManager::EnumPlayerPrefs::PlayerCash);
  }
  std::string text = "$" + std::to_string(ScriptGlobal::g_UserCash);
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

engine::Text* MenuManager::BodyText(const engine::ObjectRef& panel) {
  engine::SceneObject* p = panel.get();
  return p ? p->getComponentInChildren<engine::Text>(/*includeInactive=*/true) : nullptr;
}

engine::Text* MenuManager::CongratsTitleText() const {
  engine::SceneObject* p = m_PnlCongrats.get();
  engine::SceneObject* first = p ? p->child(0) : nullptr;
  engine::SceneObject* second = first ? first->child(1) : nullptr;
  return second ? second->getComponent<engine::Text>() : nullptr;
}
