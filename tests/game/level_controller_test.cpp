// The level controller on the shipped scenes: the completion test's totals and the reward
// count-up while the congratulation panel covers it.
#include <gtest/gtest.h>

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <nlohmann/json.hpp>
#include <sstream>

#include <sqlite3.h>
#include <unistd.h>

#include "engine/core/log.h"
#include "engine/core/scene_object.h"
#include "engine/store/key_value_store.h"
#include "game/core/battle_state.h"
#include "game/core/level_data.h"
#include "game/core/player_prefs_manager.h"
#include "game/core/environment_manager.h"
#include "game/level/game_manager.h"
#include "game/core/script_global.h"
#include "game/hostiles/enemy_manager.h"
#include "game/hostiles/tank_manager.h"
#include "game/menus/menu_manager.h"
#include "tests/game/shipped_game.h"

namespace {

using LevelControllerTest = ShippedGame;

// EnemyKilled compares the sum of kills with the level's quota by equality, not by "at least". The
// steps set the soldier count directly: 8 falls short of 9, 9 schedules the completion, and 10 and
// 11 have already gone past it.
TEST_F(LevelControllerTest, OnlyTheTotalsCountAndTheTestFiresOnceAtEquality) {
  playLevel(0, 2);  // 8 soldiers and 1 tank: a total of 9
  auto* soldiers = EnemyManager::instance.get();
  auto* gm = GameManager::instance.get();
  ASSERT_NE(soldiers, nullptr);
  ASSERT_EQ(EnvironmentManager::instance->m_selectedLevel->TotalQuota(), 9);
  struct Step {
    int soldiersKilled;
    bool schedules;
  };
  // Ten soldiers would complete a level of eight soldiers and two tanks: kinds are not told apart.
  const Step steps[] = {{8, false}, {9, true}, {10, false}, {11, false}};
  for (const Step& s : steps) {
    soldiers->m_EnemiesKilled = s.soldiersKilled;
    gm->EnemyKilled();
    EXPECT_EQ(gm->isInvoking("DelayInLevelCompletePannel"), s.schedules) << s.soldiersKilled << " kills";
    // Clears what the step at 9 scheduled; left pending, it would make the steps at 10 and 11 read
    // as scheduled too.
    gm->cancelInvoke("DelayInLevelCompletePannel");
  }
  // On the level-complete panel the test does not fire even at equality.
  MenuManager::instance->SelectMenu(EnumMenus::GameComplete);
  soldiers->m_EnemiesKilled = 9;
  gm->EnemyKilled();
  EXPECT_FALSE(gm->isInvoking("DelayInLevelCompletePannel"));
}

TEST_F(LevelControllerTest, ARecordedKillCountsOnItsFamilyShowsItAndTheLastOneSchedulesTheCompletion) {
  playLevel(0, 2);  // 8 soldiers and 1 tank
  auto* gm = GameManager::instance.get();
  auto* menu = MenuManager::instance.get();
  // Eight kills are put in place without running the completion test, so the tank recorded below
  // is the ninth of nine.
  EnemyManager::instance->m_EnemiesKilled = 8;
  EXPECT_TRUE(battle::Running());
  battle::recordKill(HostileFamily::Tank);
  EXPECT_EQ(TankManager::instance->m_TanksKilled, 1);
  EXPECT_EQ(battle::Kills(HostileFamily::Tank), 1);
  EXPECT_EQ(menu->m_TxtTanksDestroyed->text, "1/1");
  EXPECT_TRUE(gm->isInvoking("DelayInLevelCompletePannel"));
  // Off the gameplay panel the battle stops.
  menu->SelectMenu(EnumMenus::Pause);
  EXPECT_FALSE(battle::Running());
}

// Each frame on the level-complete panel writes startcounting to the label and then adds one.
// After 50 frames from 0 the counter is 50 while the label still shows 49; one more frame after
// the congratulation panel shows 50 and leaves the counter at 51.
TEST_F(LevelControllerTest, CountUpStopsUnderTheCongratulationPanelAndGoesOnFromTheSameValue) {
  playLevel(0, 0);
  auto* gm = GameManager::instance.get();
  auto* menu = MenuManager::instance.get();
  menu->SelectMenu(EnumMenus::GameComplete);
  gm->startcounting = 0;
  for (int i = 0; i < 50; ++i) frame();
  EXPECT_EQ(gm->startcounting, 50);
  menu->SelectMenu(EnumMenus::Congrat);
  for (int i = 0; i < 50; ++i) frame();
  EXPECT_EQ(gm->startcounting, 50);
  EXPECT_EQ(menu->m_txtLevelCompleteReward->text, "49");
  menu->SelectMenu(EnumMenus::GameComplete);
  frame();
  EXPECT_EQ(menu->m_txtLevelCompleteReward->text, "50");
  EXPECT_EQ(gm->startcounting, 51);
  // Selecting the gameplay panel starts the count again from 0.
  menu->SelectMenu(EnumMenus::GamePlay);
  EXPECT_EQ(gm->startcounting, 0);
}

// A completion opens the level after the selected one only if that goes beyond the count already
// reached: level 1 would give 2 and leaves 5 alone, level 5 gives 6. The balance is read between
// the two completions, before the second can change it.
TEST_F(LevelControllerTest, LevelCompletionOpensTheNextLevelButNeverLowersIt) {
  ScriptGlobal::g_LevelsUnlockedEnvironment[0] = 5;
  playLevel(0, 1);
  auto* gm = GameManager::instance.get();
  gm->LevelComplete();
  EXPECT_EQ(ScriptGlobal::g_LevelsUnlockedEnvironment[0], 5);
  EXPECT_EQ(store->getInt("PlayerCash", 0), 16777215 + 300);
  ScriptGlobal::g_SelectedLevel = 5;
  gm->LevelComplete();
  EXPECT_EQ(ScriptGlobal::g_LevelsUnlockedEnvironment[0], 6);
  EXPECT_EQ(store->getInt("EnvirLevelsUnlocked0", -1), 6);
}

// The reward, the next level and a promotion are one change: a store that refuses any part of
// it keeps none, and the game says progress is not being saved.
TEST_F(LevelControllerTest, CompletionIsSavedWholeOrNotAtAllAndAFailureIsShown) {
  // The store is a file here because a second connection has to alter it and a reopened one has to
  // read it back. The process id keeps parallel runs apart.
  auto path = std::filesystem::path(::testing::TempDir()) / ("redoubt-complete-" + std::to_string(getpid()) + ".db");
  std::filesystem::remove(path);
  auto saved = engine::KeyValueStore::open(path.string());
  engine::services().store = saved.get();
  // The counts add up to 99, and completing index 30 of the last environment takes its count from
  // 30 to 31 and the sum to 100.
  ScriptGlobal::g_LevelsUnlockedEnvironment = {34, 35, 30};  // the completion promotes
  ScriptGlobal::g_UserCash = 2147483000;
  playLevel(2, 30);
  saved->setInt("PlayerCash", 1000);
  saved->flush();  // on the file before another connection changes it
  sqlite3* other = nullptr;
  ASSERT_EQ(sqlite3_open(path.c_str(), &other), SQLITE_OK);
  // The trigger meets updates only, so the INSERT passes it and puts a rank row in place for the
  // completion to update. ABORT undoes the refused statement alone; the other writes of the
  // completion are dropped only if the store rolls the whole change back.
  ASSERT_EQ(sqlite3_exec(other, "CREATE TRIGGER refuse BEFORE UPDATE ON entries WHEN NEW.key = 'PlayerRank' "
                                "BEGIN SELECT RAISE(ABORT, 'refused'); END; "
                                "INSERT INTO entries VALUES ('PlayerRank', 0, 0)",
                         nullptr, nullptr, nullptr),
            SQLITE_OK);
  sqlite3_close(other);

  GameManager::instance->LevelComplete();
  EXPECT_EQ(ScriptGlobal::g_UserCash, 2147483647) << "the reward is held at the int range";
  EXPECT_EQ(ScriptGlobal::g_PlayerRank, 1);
  EXPECT_EQ(ScriptGlobal::g_LevelsUnlockedEnvironment[2], 31);
  saved->flush();  // the writer has met the refusal
  frame();
  engine::SceneObject* notice = world.findObject("PersistentRoot")->find("Canvas/SaveNotice/Label");
  ASSERT_NE(notice, nullptr);
  EXPECT_TRUE(notice->activeSelf());

  // Closed before reopening, so the values below come from the file and not from anything the
  // first store held in memory. The globals checked above did change: a failed save does not undo
  // the completion in the running game.
  saved.reset();
  auto reopened = engine::KeyValueStore::open(path.string());
  EXPECT_EQ(reopened->getInt("PlayerCash", -1), 1000) << "the cash was paid without the rest";
  EXPECT_FALSE(reopened->hasKey("EnvirLevelsUnlocked2"));
  EXPECT_EQ(reopened->getInt("PlayerRank", -1), 0);
  engine::services().store = store.get();
  reopened.reset();
  std::filesystem::remove(path);
}

// Values read from the save are brought inside what the game can hold.
TEST_F(LevelControllerTest, StoredValuesOutsideTheirRangeAreClamped) {
  // Each value lies beyond one end of its range: the negative cash and rocket count come back as
  // 0, and rank 9 as 3. Two level counts at the int maximum would overflow if they were added
  // unclamped.
  store->setInt("PlayerCash", -50);
  store->setInt("PlayerRank", 9);
  store->setInt("EnvirLevelsUnlocked0", 2147483647);
  store->setInt("EnvirLevelsUnlocked1", 2147483647);
  store->setInt("AvailableR", -3);
  engine::LogCapture log;
  PlayerPrefsManager::Instance()->GetAllPlayerPrefs();
  EXPECT_EQ(ScriptGlobal::g_UserCash, 0);
  EXPECT_EQ(ScriptGlobal::g_PlayerRank, 3);
  EXPECT_EQ(ScriptGlobal::g_LevelsUnlockedEnvironment[0], kLevelsPerEnvironment);
  EXPECT_EQ(ScriptGlobal::g_LevelsUnlockedEnvironment[1], kLevelsPerEnvironment);
  EXPECT_EQ(ScriptGlobal::g_availableRockets, 0);
  EXPECT_TRUE(log.contains("PlayerCash = -50"));
}

// Returns the command's output with "exit=N" added as a last line, so searches in one string can
// check both. If popen fails the string is empty and has no exit line, which fails the searches
// made on it.
std::string run(const std::string& command) {
  std::string out;
  FILE* p = popen(command.c_str(), "r");
  if (!p) return out;
  char buf[512];
  while (fgets(buf, sizeof buf, p)) out += buf;
  int rc = pclose(p);
  out += "\nexit=" + std::to_string(WEXITSTATUS(rc));
  return out;
}

TEST(ShippedContent, CheckPassesAndRefusesASoldierPathListOfFour) {
  namespace fs = std::filesystem;
  std::string ok = run(std::string(REDOUBT_EXE) + " --check-content 2>&1");
  EXPECT_NE(ok.find("no errors"), std::string::npos) << ok;
  EXPECT_NE(ok.find("exit=0"), std::string::npos);

  fs::path copy = fs::temp_directory_path() / ("redoubt-content-copy-" + std::to_string(::getpid()));
  fs::remove_all(copy);
  fs::copy(REDOUBT_CONTENT_DIR, copy, fs::copy_options::recursive);
  // Drop the last soldier path of the first environment.
  fs::path scene = copy / "scenes" / "gameplay.json";
  std::stringstream text;
  text << std::ifstream(scene).rdbuf();
  auto doc = nlohmann::json::parse(text.str(), nullptr, true, true);
  // Index 4 is the fifth path, so five become four, one below the minimum. The lookup goes by
  // position: the environment data must stay in the first component of the scene's first object.
  doc["objects"][0]["components"][0]["m_environmentClasses"][0]["m_enemyPaths"].erase(4);
  // The temporary stream closes at the end of the statement, so the file is complete before the
  // check below reads it.
  std::ofstream(scene) << doc.dump(1);
  std::string bad = run(std::string(REDOUBT_EXE) + " --check-content --content " + copy.string() + " 2>&1");
  fs::remove_all(copy);
  EXPECT_NE(bad.find("exit=1"), std::string::npos) << bad;
  EXPECT_NE(bad.find("scenes/gameplay.json"), std::string::npos) << bad;
  EXPECT_NE(bad.find("m_environmentClasses[0].m_enemyPaths"), std::string::npos) << bad;
  EXPECT_NE(bad.find("has 4 paths; at least 5"), std::string::npos) << bad;
}

}  // namespace
