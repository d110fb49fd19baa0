#pragma once
// The game's one interface controller: shows one panel at a time (m_SelectedMenu, which the
// battle state reads as its run switch), runs the panels' entry actions and the buttons'
// handlers. It lives on the persistent root of the menu scene and survives every load of the
// gameplay scene.
//
// This file holds the navigation core; the shop, upgrades, level choice and rewards add their
// operations to the same component.
#include <string>
#include <vector>

#include "engine/core/component.h"
#include "engine/core/handle.h"
#include "engine/core/template_ref.h"
#include "engine/ui/button.h"
#include "engine/ui/image.h"
#include "engine/ui/slider.h"
#include "engine/ui/text.h"
#include "game/audio/enum_sounds.h"
#include "game/core/video_reward_menu.h"
#include "game/menus/enum_menus.h"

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

  engine::ObjectRef m_PnlMainMenu, m_PnlGunSelection, m_PnlEnvironmentSelection, m_PnlSettings, m_PnlPause,
      m_PnlGameComplete, m_PnlGameOver, m_PnlQuit, m_PnlLoading, m_PnlGamePlay, m_PnlDailyRewards, m_PnlPopUp,
      m_PnlPopUpVideoAd, m_PnlPopUpVideoAdEnv, m_PnlInsufficientBalance, m_PnlCongrats;
  engine::ObjectRef m_BtnBack;

  std::vector<engine::Ref<engine::Text>> m_txtUserCash;
  engine::Ref<engine::Text> m_TxtEnemiesKilled, m_TxtTanksDestroyed, m_TxtJetsDestroyed, m_TxtJeepsDestroyed;
  engine::Ref<engine::Text> m_txtLevelCompleteReward;
  engine::Ref<engine::Text> m_txtLevelNo;
  engine::ObjectRef m_PnlLevels;  // child i carries the button of level i
  std::vector<engine::Ref<engine::Button>> m_btnEnvironment;
  engine::Ref<engine::Slider> m_sldPlayerHealth;
  std::vector<std::string> spriteRank;
  std::vector<engine::Ref<engine::Image>> m_imgPlayerRank;
  engine::Ref<engine::Text> m_TxtRemainingBulletsR, m_TxtRemainingBulletsL;
  float bulletsLeft = 0.0f;
  engine::Ref<engine::Button> m_AeroplaneAttack;  // the air-strike button

  void onCreate() override;
  void start() override;

  void SelectMenu(EnumMenus selectMenu);
  // The menu click and achievement sounds on the sound component's menu source.
  void PlayClickSound();
  void PlayAchievementSound();
  void LevelFailed() { SelectMenu(EnumMenus::GameOver); }

  // Navigation buttons (the road from the title menu to a level, pause, quit).
  void OnBtnPlayClick();
  void OnBtnPauseClick();
  void OnBtnQuitClick();
  void OnBtnYesQuitClick();
  void OnBtnSettingClick();
  void OnBtnBackClick();
  // Environment and level choice.
  void btnEnvironmentSelection(int en);
  void SetLevelsLockStatus();
  void SetEnvironmentButtonStatus();
  void btnSelectLevel(int ln);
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
  engine::Ref<engine::Button> m_RocketAttack, m_HealthKit;  // m_AeroplaneAttack is declared with the strikes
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
};
