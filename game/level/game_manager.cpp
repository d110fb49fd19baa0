/*
 * Carries a level from its final kill to its payout. The battle's completion check calls
 * EnemyKilled, which compares kills with the quota and has DelayInLevelCompletePannel run two
 * seconds later; that either drops the payout because the level was lost meanwhile or goes on to
 * LevelComplete. In update the state of the menu decides the work: a running battle times out the
 * hit indicator, the completion panel counts the reward up. The scene-load handler selects the
 * gameplay panel and so lets the next battle run.
 */
#include "game/level/game_manager.h"

#include "engine/core/log.h"
#include "engine/core/scene_object.h"
#include "engine/core/type_registry.h"
#include "engine/core/world.h"
#include "game/audio/sounds_manager.h"
#include "game/core/battle_state.h"
#include "game/core/environment_manager.h"
#include "game/core/singleton.h"
#include "game/core/player_prefs_manager.h"
#include "game/core/prefs_store.h"
#include "game/core/script_global.h"
#include "game/effects/level_load_fade.h"
#include "game/effects/menu_animation.h"
#include "game/menus/menu_manager.h"
#include "game/player/player.h"
#include "game/hud/ui_manager.h"
#include "game/services/google_play_services_manager.h"

engine::Ref<GameManager> GameManager::instance;

REDOUBT_COMPONENT(GameManager) {
  t.field("m_Palyer", &GameManager::m_Palyer);
  t.field("m_EnemyTarget", &GameManager::m_EnemyTarget);
  t.field("m_PlayerHitEffectShowTimer", &GameManager::m_PlayerHitEffectShowTimer);
  t.field("startcounting", &GameManager::startcounting);
  t.field("growthRate", &GameManager::growthRate);
  t.field("m_CoinsAdding", &GameManager::m_CoinsAdding);
  t.method("EnemyKilled", &GameManager::EnemyKilled);
  // EnemyKilled and the scene-load handler use this name as a string, so a rename has to change
  // the registration and both calls together.
  t.method("DelayInLevelCompletePannel", &GameManager::DelayInLevelCompletePannel);
  t.method("LevelComplete", &GameManager::LevelComplete);
}

namespace {
const char* LoadModeName(engine::LoadMode mode) { return mode == engine::LoadMode::Single ? "Single" : "Additive"; }

MenuManager* Menu() { return MenuManager::instance.get(); }

constexpr engine::Color kLevelLoadFadeColor{0.03f, 0.04f, 0.06f, 1.0f};
constexpr float kLevelLoadFadeSeconds = 0.5f;
}  // namespace

void GameManager::onCreate() {
  // An instance that is refused registration must not attach a completion check of its own.
  if (!RegisterInstance(instance, *this)) return;
  battle::AttachCompletionCheck(*this, [](engine::Component& gm) { static_cast<GameManager&>(gm).EnemyKilled(); });
}

void GameManager::start() {
  engine::logInfo("OnEnable called");
  world().onSceneLoaded(*this, [this](const engine::SceneInfo& scene, engine::LoadMode mode) {
    engine::logInfo("OnSceneLoaded: ", scene.name);
    engine::logInfo(LoadModeName(mode));
    // A completion pending from the level that was left must not pay out in the new one.
    cancelInvoke("DelayInLevelCompletePannel");
    // Build index 1 is treated as the gameplay scene; loading another scene only cancels the
    // pending completion.
    if (world().activeScene().buildIndex == 1) {
      if (MenuManager* menu = Menu()) menu->SelectMenu(EnumMenus::GamePlay);
      // The battlefield comes in out of the loading panel's dark once its first heavy frames
      // are past.
      if (LevelLoadFade* fade = world().findFirst<LevelLoadFade>(/*includeInactive=*/true)) {
        fade->FadeAndLoadLevel(kLevelLoadFadeColor, kLevelLoadFadeSeconds, /*fadeIn=*/true);
      }
    }
  });
}

// Compares the kills of all families together with the level's whole quota. With a quota of 12,
// the 11th kill does nothing and the 12th starts the two-second wait. Once the completion panel is
// up, a further call starts no new wait.
void GameManager::EnemyKilled() {
  EnvironmentManager* env = EnvironmentManager::instance.get();
  if (!env || !env->m_selectedLevel) return;
  MenuManager* menu = Menu();
  bool onCompletePanel = menu && menu->m_SelectedMenu == EnumMenus::GameComplete;
  if (battle::TotalKills() == env->m_selectedLevel->TotalQuota() && !onCompletePanel) {
    invoke("DelayInLevelCompletePannel", 2.0f);
  }
}

// Two signs of a loss are checked: the player's health, and the game-over panel, which still
// answers when no player component can be found. With neither a player nor a menu the level counts
// as not lost.
bool GameManager::LevelLost() const {
  engine::SceneObject* player = m_Palyer.get();
  Player* p = player ? player->getComponentInChildren<Player>(/*includeInactive=*/true) : nullptr;
  if (p && p->PlayerHealth <= 0.0f) return true;
  MenuManager* menu = Menu();
  return menu && menu->m_SelectedMenu == EnumMenus::GameOver;
}

void GameManager::DelayInLevelCompletePannel() {
  // The player may have fallen in the two seconds since the final kill: a lost level pays
  // nothing.
  if (LevelLost()) {
    engine::logInfo("level lost before its completion; no reward");
    return;
  }
  LevelComplete();
}

void GameManager::LevelComplete() {
  // The reward, the next level and a promotion are saved as one change: a kill between them
  // must not leave the cash paid and the level closed.
  prefs::WriteTogether together;
  MenuManager* menu = Menu();
  // The sum is held at the integer limit instead of wrapping. It has to be done before
  // UpdateUserCashText, which saves and shows the balance.
  ScriptGlobal::g_UserCash = prefs::SaturatingAdd(ScriptGlobal::g_UserCash, ScriptGlobal::g_LevelCompletionCashReward);
  if (menu) {
    menu->UpdateUserCashText();
    menu->SelectMenu(EnumMenus::GameComplete);
  }
  const auto& unlocked = ScriptGlobal::g_LevelsUnlockedEnvironment;
  // Read after SelectMenu(GameComplete), which may just have opened the next level. If the counts
  // were 4, 1 and 1 and the fourth level of the first battlefield was won, they are now 5, 1 and 1
  // and the total is 7, not 6.
  int total = prefs::SaturatingAdd(prefs::SaturatingAdd(unlocked[0], unlocked[1]), unlocked[2]);
  if (total == ScriptGlobal::g_LevelLimtForRankPromotion) {
    if (ScriptGlobal::g_PlayerRank <= 2) ScriptGlobal::g_PlayerRank += 1;
    // The new rank is written to the store before the menu redraws the badge from it.
    if (PlayerPrefsManager* prefs = PlayerPrefsManager::Instance()) {
      prefs->SetPlayerPrefValue(PlayerPrefsManager::EnumPlayerPrefs::PlayerRank);
    }
    if (menu) {
      menu->CheckPlayerRank();
      // Replaces the completion panel chosen above; SelectMenu leaves that panel's animations and
      // count alone for this one change.
      menu->SelectMenu(EnumMenus::Congrat);
      if (engine::Text* body = MenuManager::BodyText(menu->m_PnlCongrats)) body->setText("Awarded Cash is $5000");
      if (engine::Text* title = menu->CongratsTitleText()) title->setText("You Are Successfully Promoted");
    }
    // Comes on top of the level's own reward: 1000 in cash with a level reward of 300 becomes 1300
    // and then 6300. The second UpdateUserCashText saves and shows this sum.
    ScriptGlobal::g_UserCash = prefs::SaturatingAdd(ScriptGlobal::g_UserCash, 5000);
    if (menu) menu->UpdateUserCashText();
    ScriptGlobal::g_RankPromoted = true;
  }
  if (GooglePlayServicesManager* gps = GooglePlayServicesManager::Instance()) gps->SetHighScoreToLeaderBoard(total);
}

void GameManager::update() {
  MenuManager* menu = Menu();
  if (!menu) return;
  if (battle::Running()) {
    // Advances only while the battle runs, so a pause does not use up the indicator's two seconds.
    // The timer starts at 2, so an indicator left active in the scene is hidden on the first
    // running frame.
    m_PlayerHitEffectShowTimer += engine::deltaTime();
    UIManager* ui = UIManager::Instance();
    engine::SceneObject* indicator = ui ? ui->m_PlayerBulletHitInd.get() : nullptr;
    if (m_PlayerHitEffectShowTimer > 2.0f && indicator && indicator->activeSelf()) indicator->setActive(false);
  } else if (menu->m_SelectedMenu == EnumMenus::GameComplete) {
    if (engine::Text* label = menu->m_txtLevelCompleteReward.get()) label->setText(std::to_string(startcounting));
    // The label is written before this test, so the final amount is on screen when the count
    // stops. SelectMenu sets startcounting back to 0 when gameplay is selected.
    if (startcounting >= ScriptGlobal::g_LevelCompletionCashReward) {
      engine::SceneObject* panel = menu->m_PnlGameComplete.get();
      // The children are taken by position, so reordering the completion panel's children changes
      // which animations start.
      for (int index : {1, 3}) {
        engine::SceneObject* child = panel ? panel->child(index) : nullptr;
        if (MenuAnimation* anim = child ? child->getComponent<MenuAnimation>() : nullptr) anim->setEnabled(true);
      }
      return;
    }
    // The step is per frame, not per second: a reward of 300 at the default rate of 1 takes 300
    // frames.
    startcounting += growthRate;
    if (SoundsManager* sounds = SoundsManager::Instance()) {
      sounds->PlaySound(m_CoinsAdding, sounds->m_SoundSourceMenu, sounds->m_MenuSounds);
    }
  }
}
