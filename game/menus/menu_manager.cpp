/*
 * Starts the interface and switches between its panels. start() loads the stored values and then
 * brings each display in line with them; from then on panel changes go through SelectMenu, which
 * records the new panel in m_SelectedMenu, hides all the others and runs the entry actions of the
 * new one. Because the battle reads m_SelectedMenu as its run switch, choosing a panel also starts
 * or stops the battle. Sounds, weapons, preferences and the level controller are reached through
 * their shared instances, each checked for null.
 */
#include "game/menus/menu_manager.h"

#include <string>

#include "engine/core/scene_object.h"
#include "engine/core/world.h"
#include "game/audio/sounds_manager.h"
#include "game/core/battle_state.h"
#include "game/level/game_manager.h"
#include "game/core/singleton.h"
#include "game/core/player_prefs_manager.h"
#include "game/core/script_global.h"
#include "game/weapons/weapon.h"
#include "game/weapons/weapon_manager.h"

engine::Ref<MenuManager> MenuManager::instance;

void MenuManager::onCreate() {
  if (!RegisterInstance(instance, *this)) return;
  // The battle asks this function instead of keeping its own flag, so the run state cannot drift
  // from the selected panel.
  battle::AttachRunSwitch(*this, [](const engine::Component& menu) {
    return static_cast<const MenuManager&>(menu).m_SelectedMenu == EnumMenus::GamePlay;
  });
  battle::AttachAmmoDisplay(*this, [](engine::Component& menu) { static_cast<MenuManager&>(menu).RemainingBullets(); });
  // Each family gets its own label, so these have to be set in the scene before onCreate runs.
  battle::AttachKillLabel(HostileFamily::Soldier, *this, m_TxtEnemiesKilled);
  battle::AttachKillLabel(HostileFamily::Tank, *this, m_TxtTanksDestroyed);
  battle::AttachKillLabel(HostileFamily::Jeep, *this, m_TxtJeepsDestroyed);
  battle::AttachKillLabel(HostileFamily::Aircraft, *this, m_TxtJetsDestroyed);
}

void MenuManager::start() {
  // Each gun's zoom before any stored upgrade replaces it: what a zoom upgrade starts from.
  if (WeaponManager* wm = WeaponManager::Instance()) {
    // Bounded by the array's five entries; a gun that is not found keeps 0 as its authored zoom.
    for (int i = 0; i < static_cast<int>(m_AuthoredZoom.size()); ++i) {
      if (const Weapon* w = wm->WeaponAt(i)) m_AuthoredZoom[static_cast<size_t>(i)] = w->Zoom.u_Current;
    }
  }
  // Has to follow the zoom loop and precede the calls below, which draw cash, locks, rank and
  // controls from the loaded values.
  if (PlayerPrefsManager* prefs = PlayerPrefsManager::Instance()) prefs->GetAllPlayerPrefs();
  // The persistent root is the parent of the interface object.
  engine::SceneObject* root = object().parent() ? object().parent() : &object();
  world().keepAcrossLoads(root);
  SelectMenu(EnumMenus::MainMenu);
  SetLevelsLockStatus();
  InitializeSoundMusic();
  InitializeGraphics();
  CheckLeftRightControls();
  SetGunInfo(ScriptGlobal::g_SelectedGun);
  SetGunsLockStatus();
  UpdateUserCashText();
  LastActiveLevelInView(ScriptGlobal::g_SelectedEnvironment);
  RemainingBullets();
  btnEnvironmentSelection(ScriptGlobal::g_SelectedEnvironment);
  SetEnvironmentButtonStatus();
  SetZoomSliderMinMaxValues();
  CheckRAAHK();
  CheckPlayerRank();
  if (ScriptGlobal::isVideoLoaded) EnableWatchVideoButtons();
}

// Maps a value to its panel, with null for None, for the unused 11 and for a reference that is not
// set. The switch has no default, so a compiler can warn when a new panel is not listed.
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
  // Covers values 1 to 17, with 11 giving null. A panel with a higher value would stay visible
  // until this limit is raised.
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
  // One back button serves several panels. A child is hidden along with its parent, so it has to
  // move under the panel being opened; keeping the world pose leaves it at the same place on
  // screen.
  if (back && p) back->setParent(p, /*keepWorldPose=*/true);
}

void MenuManager::Save(PlayerPrefsManager::EnumPlayerPrefs d) {
  if (PlayerPrefsManager* prefs = PlayerPrefsManager::Instance()) prefs->SetPlayerPrefValue(d);
}

void MenuManager::PlayClickSound() {
  if (SoundsManager* s = SoundsManager::Instance()) s->PlaySound(m_SoundBtnClick, s->m_SoundSourceMenu, s->m_MenuSounds);
}

void MenuManager::PlayAchievementSound() {
  if (SoundsManager* s = SoundsManager::Instance()) {
    s->PlaySound(m_SoundAchievement, s->m_SoundSourceMenu, s->m_MenuSounds);
  }
}

// The order matters: the old value of m_SelectedMenu decides the clean-up, then the new one is
// stored, all panels are hidden, and the switch shows the chosen one. Selecting the current panel
// again repeats its entry actions.
void MenuManager::SelectMenu(EnumMenus selectMenu) {
  // Every selection asks for the menu tune (it goes on if already playing); the gameplay panel
  // then switches to the battle tune.
  SoundsManager* sounds = SoundsManager::Instance();
  if (sounds) sounds->PlayMusic(EnumMusic::MENU);
  // The level-complete panel starts afresh next time, unless the promotion message is only
  // shown over it for a moment.
  if (m_SelectedMenu == EnumMenus::GameComplete && selectMenu != EnumMenus::GameComplete && selectMenu != EnumMenus::Congrat) {
    StopLevelCompleteAnimations();
    if (engine::Text* reward = m_txtLevelCompleteReward.get()) reward->setText("0");
  }
  // From here on the battle's run switch gives the new answer, before any panel has changed.
  m_SelectedMenu = selectMenu;
  HideAllPanels();
  // The shop camera's texture shows only on the gun selection; elsewhere it would be drawn
  // every frame, battles included, for nobody.
  if (engine::Camera* cam = m_CamFor3dGun.get()) cam->setEnabled(selectMenu == EnumMenus::GunSelection);
  switch (selectMenu) {
    case EnumMenus::GunSelection:
      SetGunsLockStatus();
      Show(m_PnlGunSelection);
      MoveBackButtonUnder(m_PnlGunSelection);
      break;
    case EnumMenus::EnvironmentSelection:
      // Levels completed since the list was last drawn open now.
      SetEnvironmentButtonStatus();
      btnEnvironmentSelection(ScriptGlobal::g_SelectedEnvironment);
      Show(m_PnlEnvironmentSelection);
      MoveBackButtonUnder(m_PnlEnvironmentSelection);
      break;
    case EnumMenus::Settings:
      Show(m_PnlSettings);
      MoveBackButtonUnder(m_PnlSettings);
      break;
    case EnumMenus::GameComplete: {
      // The panel can appear while the fire button is still held, so the release is made here.
      if (WeaponManager* wm = WeaponManager::Instance()) wm->OnFireBtnUp();
      Show(m_PnlGameComplete);
      // A replayed level never lowers the count of opened levels.
      int e = ScriptGlobal::g_SelectedEnvironment;
      // Levels count from 0, so the next index equals the number of levels that should be open.
      // Winning level index 3 gives 4: a count of 3 becomes 4 and is saved, a count of 6 stays.
      int next = ScriptGlobal::g_SelectedLevel + 1;
      if (e >= 0 && e < static_cast<int>(ScriptGlobal::g_LevelsUnlockedEnvironment.size()) &&
          ScriptGlobal::g_LevelsUnlockedEnvironment[static_cast<size_t>(e)] < next) {
        ScriptGlobal::g_LevelsUnlockedEnvironment[static_cast<size_t>(e)] = next;
        Save(PlayerPrefsManager::EnumPlayerPrefs::EnvirLevelsUnlocked);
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
      // Done before the caption, so the number shown belongs to a level that exists; index 0 reads
      // "Level # 1".
      ClampSelectedLevel();
      if (engine::Text* caption = m_txtLevelNo.get()) {
        caption->setText("Level # " + std::to_string(ScriptGlobal::g_SelectedLevel + 1));
      }
      Show(m_PnlGamePlay);
      for (const auto& model : Guns3d) {
        if (engine::SceneObject* m = model.get()) m->setActive(false);
      }
      // The next completion panel counts its reward up from zero again.
      if (GameManager* gm = GameManager::instance.get()) gm->startcounting = 0;
      break;
    case EnumMenus::None:
      break;
    default:
      // Panels without entry actions, such as the main menu or the pause panel, are only shown; a
      // value without a panel shows nothing.
      Show(engine::ObjectRef(PanelOf(selectMenu)));
      break;
  }
}

// The panel is selected first and its texts are set afterwards; a label that is not found is
// skipped.
void MenuManager::ShowCongrats(const std::string& body, const std::string& title) {
  SelectMenu(EnumMenus::Congrat);
  if (engine::Text* t = BodyText(m_PnlCongrats)) t->setText(body);
  if (engine::Text* t = CongratsTitleText()) t->setText(title);
}

// Inactive objects are searched too, so the text can be set while the panel is hidden.
engine::Text* MenuManager::BodyText(const engine::ObjectRef& panel) {
  engine::SceneObject* p = panel.get();
  return p ? p->getComponentInChildren<engine::Text>(/*includeInactive=*/true) : nullptr;
}

engine::Text* MenuManager::CongratsTitleText() const {
  engine::SceneObject* p = m_PnlCongrats.get();
  // The title is found by position, child 0 and then its child 1, so reordering the panel's
  // children would lose it or pick another label.
  engine::SceneObject* first = p ? p->child(0) : nullptr;
  engine::SceneObject* second = first ? first->child(1) : nullptr;
  return second ? second->getComponent<engine::Text>() : nullptr;
}
