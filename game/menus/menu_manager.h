#pragma once
// The game's one interface controller: shows one panel at a time (m_SelectedMenu, which the
// battle state reads as its run switch), runs the panels' entry actions and the buttons'
// handlers. It lives on the persistent root of the menu scene and survives every load of the
// gameplay scene.
//
// The operations are split by concern: navigation and start-up (menu_manager*.cpp), settings,
// the reset when a level is left, the gun shop, the upgrades, the choice of environment and
// level, the reward side (cash, rank, bullets left) and the video rewards.
#include <array>
#include <string>
#include <vector>

#include "engine/core/component.h"
#include "engine/core/handle.h"
#include "engine/core/template_ref.h"
#include "engine/render/camera.h"
#include "engine/ui/button.h"
#include "engine/ui/image.h"
#include "engine/ui/scroll_view.h"
#include "engine/ui/slider.h"
#include "engine/ui/text.h"
#include "engine/ui/toggle.h"
#include "game/audio/enum_sounds.h"
#include "game/core/player_prefs_manager.h"
#include "game/core/video_reward_menu.h"
#include "game/menus/enum_menus.h"

struct StatUpgrade;

namespace engine {
template <class C>
class TypeBuilder;
}

class MenuManager : public engine::Component, public VideoRewardMenu {
 public:
  static engine::Ref<MenuManager> instance;

  std::string packageName;
  EnumMenus m_SelectedMenu = EnumMenus::None;
  EnumSounds m_SoundBtnClick = EnumSounds::BTN_CLICK;
  EnumSounds m_SoundAchievement = EnumSounds::Achievement;
  engine::Ref<engine::Slider> m_sldMusic, m_sldSound;
  engine::Ref<engine::Toggle> m_togLeftRightControls;  // on = left-hand layout
  engine::Ref<engine::Text> m_TxtGraphics;              // the graphics level's name
  // The graphics level, 0 the highest: it sets the 3D view's resolution (kept in the store).
  int m_GraphicsQuality = 0;
  int gunNo = 0;  // the gun whose purchase is being confirmed

  engine::ObjectRef m_PnlMainMenu, m_PnlGunSelection, m_PnlEnvironmentSelection, m_PnlSettings, m_PnlPause,
      m_PnlGameComplete, m_PnlGameOver, m_PnlQuit, m_PnlLoading, m_PnlGamePlay, m_PnlDailyRewards, m_PnlPopUp,
      m_PnlPopUpVideoAd, m_PnlPopUpVideoAdEnv, m_PnlInsufficientBalance, m_PnlCongrats;
  engine::ObjectRef m_BtnBack;
  engine::ObjectRef m_PnlGuns;  // child i carries the button of gun i
  engine::Ref<engine::Text> m_TxtMagzine, m_TxtDamage, m_TxtRange, m_TxtFireRate, m_TxtZoom;
  engine::ObjectRef m_PnlLevels;  // child i carries the button of level i
  engine::ObjectRef m_btnLeftHand, m_btnRightHand;  // the two in-game control layouts
  engine::Ref<engine::Camera> m_CamFor3dGun;
  std::vector<engine::ObjectRef> upgradeMagzine, upgradeRange, upgradeFireRate, upgradeZoom, upgradeDamage;
  std::vector<engine::ObjectRef> Guns3d;
  engine::Ref<engine::Slider> sldMagzine, sldDamage, sldRange, sldFireRate, sldZoom;
  std::vector<engine::Ref<engine::Button>> m_btnGuns, m_btnBuyGun, m_btnUnlockEnv, m_btnEnvironment;
  engine::Ref<engine::Button> m_AeroplaneAttack;  // the air-strike button
  std::vector<engine::Ref<engine::Text>> m_txtUserCash;
  engine::Ref<engine::ScrollView> scrollRect;
  engine::Ref<engine::Text> m_TxtEnemiesKilled, m_TxtTanksDestroyed, m_TxtJetsDestroyed, m_TxtJeepsDestroyed;
  engine::Ref<engine::Text> m_TxtRemainingBulletsR, m_TxtRemainingBulletsL;
  engine::Ref<engine::Text> m_txtLevelCompleteReward;
  engine::Ref<engine::Text> m_txtLevelNo;
  engine::Ref<engine::Text> m_txtPopUpVidTitleEnv;
  engine::Ref<engine::Slider> m_sldPlayerHealth;
  float bulletsLeft = 0.0f;
  std::vector<std::string> spriteRank;
  std::vector<engine::Ref<engine::Image>> m_imgPlayerRank;
  engine::Ref<engine::Slider> sldGPzoomL, sldGPzoomR;

  void onCreate() override;
  void start() override;

  void SelectMenu(EnumMenus selectMenu);
  // The menu click and achievement sounds on the sound component's menu source.
  void PlayClickSound();
  void PlayAchievementSound();
  void LevelFailed() { SelectMenu(EnumMenus::GameOver); }
  void GamePaused() { SelectMenu(EnumMenus::Pause); }
  void StartFadingIn() {}

  // Navigation buttons.
  void OnBtnPlayClick();
  void OnBtnPauseClick();
  void OnBtnQuitClick();
  void OnBtnYesQuitClick();
  void OnBtnDailyRewardsClick();
  void OnBtnSettingClick();
  void OnBtnHomeClick();
  void OnBtnRestartClick();
  // On the last level of a battlefield it shows the environment selection instead.
  void OnBtnNextLevelClick();
  void OnBtnBackClick();
  void OnBtnRateUsClick();
  void btnPrivacyPolicy();
  // Health, bullets, hit indicator and zoom back to a level's start.
  void ResetValues();

  // Settings.
  void TogglePressed();
  void CheckLeftRightControls();
  void SoundSlider();
  void MusicSlider();
  // Steps the graphics level down, from the lowest back to the highest, and keeps it.
  void OnBtnGraphicsClick();
  // The stored graphics level, applied (at start).
  void InitializeGraphics();

  // Gun shop.
  void SetGunInfo(int GunIndex);
  void SetGunsLockStatus();
  void btnBuyGun(int g);
  void btnGunBought();
  void btnEquipGun(int gn);
  void OnBtnGunSelectionNextClick();

  // Upgrades; btnNo 0, 1, 2 buys tier 1, 2, 3.
  void UpGradeMagzine(int btnNo);
  void UpGradeRange(int btnNo);
  void UpGradeFireRate(int btnNo);
  void UpGradeZoom(int btnNo);
  void UpGradeDamage(int btnNo);
  void CheckMagzine();
  void CheckFireRate();
  void CheckDamage();
  void CheckRange();
  void CheckZoom();
  // Both in-game zoom sliders reach down to the equipped gun's upgraded zoom.
  void SetZoomSliderMinMaxValues();
  void ZoomSlider();

  // Environment and level choice.
  void btnEnvironmentSelection(int en);
  void btnSelectEnvironment();
  void SetEnvironmentButtonStatus();
  void OnBtnUnlockEnvironment(int b);
  void SetLevelsLockStatus();
  // Out-of-range levels are refused.
  void btnSelectLevel(int ln);
  // The levels of the selected battlefield.
  int LevelCount() const;
  // Holds g_SelectedLevel to a level that exists.
  void ClampSelectedLevel();

  // Saves the cash, then shows "$" and the balance on every cash label.
  void UpdateUserCashText();
  // Shows the badge of the current rank on every rank image (ranks 0 to 2).
  void CheckPlayerRank();
  // Shows the selected gun's bullets left on both remaining-bullets labels.
  void RemainingBullets();

  // --- Support strikes: the air strike, the rocket and the health kit (menu_manager_strikes.cpp) ---
  engine::TemplateRef JetPrefab;     // the support jet
  engine::TemplateRef RocketPrefab;  // the rocket
  engine::ObjectRef rocketPosition;  // the rocket's launch point and direction
  // The buttons, counters and video offers are the video-offer block's, below.
  void btnJetAttack();
  void btnRocketAttack();
  void btnHealthKit();
  // Run by name 10 s after a kit is used and after each hit on the player: the kit button comes
  // back while kits remain and the player is hurt.
  void ActiveHealthKitButton();
  static void ReflectStrikes(engine::TypeBuilder<MenuManager>& t);

  // --- Video offers, rewards and the support counters (menu_manager_video_rewards.cpp) ---
  engine::Ref<engine::Text> m_txtPopUpVidTitle;
  engine::Ref<engine::Image> imgRewardINpOPuPvID;
  std::vector<std::string> spriteRewardINpOPuPvID;  // 0 rocket, 1 air support, 2 health kit
  std::vector<engine::Ref<engine::Button>> m_btnWatchVideoAds;
  engine::Ref<engine::Button> m_RocketAttack, m_HealthKit;  // m_AeroplaneAttack is declared above
  engine::Ref<engine::Button> m_btnVidAA, m_btnVidR, m_btnVidHK;
  engine::Ref<engine::Text> m_availableRockets, m_availableHealthKits, m_availableAirSupports;
  // A watch-video button with its reward code (0 cash, 1 environment, 2 support item, 3 level
  // pass): shows the loaded video, if any.
  void OnBtnWatchVideoClick(int c);
  // The support-item offers: rocket, air support, health kit.
  void OnbtnVidR();
  void OnbtnVidAA();
  void OnbtnVidHK();
  // Pays the reward the last watch-video button asked for and shows the congratulation panel.
  void MenuReward() override;
  void EnableWatchVideoButtons() override;
  // The support items' counters and buttons from their stock.
  void CheckRAAHK();

  // The dialog texts: the first label under a panel (depth first, the panel's own first), and
  // on the congratulation panel the title, the label of child 1 of the panel's child 0.
  static engine::Text* BodyText(const engine::ObjectRef& panel);
  engine::Text* CongratsTitleText() const;

 private:
  engine::SceneObject* PanelOf(EnumMenus m) const;
  void HideAllPanels();
  static void Show(const engine::ObjectRef& panel);
  void MoveBackButtonUnder(const engine::ObjectRef& panel);
  static void Save(PlayerPrefsManager::EnumPlayerPrefs d);
  void ShowCongrats(const std::string& body, const std::string& title);
  void LeaveCongrats();
  void InitializeSoundMusic();
  void LastActiveLevelInView(int en);
  void SetUpgradeButtonStatus();
  void BuyTier(const StatUpgrade& up, int btnNo);
  void CheckStat(const StatUpgrade& up);
  // The zoom a gun's upgrades reached: the stored one, else the gun's own as authored.
  float UpgradedZoom(int gunIndex, float fallback) const;
  // Each button's image takes its selected look for `selected`, its highlighted look otherwise.
  static void ShowSelectedLook(const std::vector<engine::Ref<engine::Button>>& buttons, int selected);
  void StopLevelCompleteAnimations();

  std::array<float, 5> m_AuthoredZoom{};  // each gun's zoom as the scene gave it
};
