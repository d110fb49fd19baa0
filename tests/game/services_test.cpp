// The leaderboard link and the daily-rewards handlers on the shipped menu scene.
#include <gtest/gtest.h>

#include "engine/core/globals.h"
#include "engine/core/wall_clock.h"
#include "engine/services/daily_rewards.h"
#include "engine/services/game_services.h"
#include "game/menus/daily_rewards_menu_link.h"
#include "game/services/google_play_services_manager.h"
#include "game/services/integration_daily_rewards.h"
#include "shipped_game.h"

namespace {

// The application service, with the network's answer set by the test.
struct TestApp : engine::AppServices {
  engine::Reachability answer = engine::Reachability::ViaLocalArea;
  void quit() override {}
  void openUrl(std::string_view) override {}
  engine::Reachability reachability() const override { return answer; }
};

int global(const char* name) { return std::get<int>(engine::GlobalRegistry::instance().get(name)); }

class ServicesTest : public ShippedGame {
 protected:
  void SetUp() override {
    // A new run of the app: the platform is set up by the first copy of the component.
    GooglePlayServicesManager::m_platForm = nullptr;
    engine::GameServicesPlatform::reset();
    ShippedGame::SetUp();
    engine::services().app = &app;
  }
  void TearDown() override {
    engine::setWallClockSeconds(0);
    engine::GlobalRegistry::instance().set("gameServices_SignInFails", engine::Value(false));
    ShippedGame::TearDown();
  }
  // Frames as the application runs them: the platform's callbacks, then the world.
  void frames(int n) {
    for (int i = 0; i < n; ++i) {
      engine::GameServicesPlatform::pump();
      frame();
    }
  }
  TestApp app;
};

// The fixture's first frame ran with no application service: offline, so no sign-in yet.
TEST_F(ServicesTest, SignsInOncePerRunOfTheApp) {
  GooglePlayServicesManager* gps = GooglePlayServicesManager::Instance();
  ASSERT_NE(gps, nullptr);
  ASSERT_NE(GooglePlayServicesManager::m_platForm, nullptr);
  EXPECT_EQ(global("gameServices_SignInRequests"), 0);
  gps->SignInGooglePlayServices();
  frames(1);
  EXPECT_FALSE(ScriptGlobal::g_IsGooglePlayServicesSignedIn);  // the status comes later
  frames(5);
  EXPECT_TRUE(ScriptGlobal::g_IsGooglePlayServicesSignedIn);

  // Another copy of the component (the menus rebuilt, as the home button does) starts, online
  // this time, and signs in no more.
  engine::GameServicesPlatform* platform = GooglePlayServicesManager::m_platForm;
  engine::SceneObject* copy = world.createObject("RebuiltRoot");
  world.addComponent<GooglePlayServicesManager>(*copy);
  frames(6);
  EXPECT_EQ(GooglePlayServicesManager::m_platForm, platform);
  EXPECT_EQ(global("gameServices_SignInRequests"), 1);
}

TEST_F(ServicesTest, AFailedSignInClearsAnEarlierSuccess) {
  GooglePlayServicesManager* gps = GooglePlayServicesManager::Instance();
  gps->SignInGooglePlayServices();
  frames(6);
  ASSERT_TRUE(ScriptGlobal::g_IsGooglePlayServicesSignedIn);
  engine::GlobalRegistry::instance().set("gameServices_SignInFails", engine::Value(true));
  gps->SignInGooglePlayServices();
  frames(6);
  EXPECT_FALSE(ScriptGlobal::g_IsGooglePlayServicesSignedIn);
  // Signed out, a report is dropped and the button asks for a sign-in instead of the board.
  gps->SetHighScoreToLeaderBoard(4);
  gps->ShowLeaderBoard();
  frames(1);
  EXPECT_EQ(global("gameServices_ScoresReported"), 0);
  EXPECT_EQ(global("gameServices_SignInRequests"), 3);
  EXPECT_FALSE(find("PersistentRoot/Canvas/LeaderboardScreen")->activeSelf());
}

TEST_F(ServicesTest, ANetworkLostBeforeTheStatusArrivesFailsTheSignIn) {
  GooglePlayServicesManager::Instance()->SignInGooglePlayServices();
  app.answer = engine::Reachability::NotReachable;
  frames(6);
  EXPECT_FALSE(ScriptGlobal::g_IsGooglePlayServicesSignedIn);
}

class DailyRewardsLinkTest : public ServicesTest {
 protected:
  void SetUp() override {
    ServicesTest::SetUp();
    calendar = find("PersistentRoot/Canvas/DailyRewards/DailyRewardsCalendar");
    ASSERT_NE(calendar, nullptr);
    rewards = calendar->getComponent<engine::DailyRewards>();
    link = calendar->getComponent<DailyRewardsMenuLink>();
    ASSERT_TRUE(rewards && link);
    rewards->rewards[0].reward = 10;
    rewards->rewards[1].reward = 25;
    rewards->rewards[2].reward = 40;
  }
  // Opens the calendar on a day (noon UTC of day `day` after 2027-01-15), claims and collects.
  void claimOn(int day) {
    engine::setWallClockSeconds(1800014400 + 86400 * day);
    selectPanel(EnumMenus::DailyRewards);
    frames(1);
    link->OnBtnClaimClick();
    link->OnBtnCloseRewardClick();
    frames(1);
  }
  engine::SceneObject* calendar = nullptr;
  engine::DailyRewards* rewards = nullptr;
  DailyRewardsMenuLink* link = nullptr;
};

TEST_F(DailyRewardsLinkTest, ClaimsAddToTheTotalOnlyWhileTheIntegrationIsEnabled) {
  int cash = ScriptGlobal::g_UserCash;
  ASSERT_FALSE(store->hasKey("MY_REWARD_KEY"));
  claimOn(0);
  claimOn(1);
  EXPECT_EQ(store->getInt("MY_REWARD_KEY", 0), 35);
  EXPECT_EQ(ScriptGlobal::g_UserCash, cash + 35);
  EXPECT_EQ(MenuManager::instance->m_SelectedMenu, EnumMenus::MainMenu);

  calendar->getComponent<IntegrationDailyRewards>()->setEnabled(false);
  claimOn(2);
  EXPECT_EQ(store->getInt("MY_REWARD_KEY", 0), 35);
  EXPECT_EQ(ScriptGlobal::g_UserCash, cash + 75);
  EXPECT_EQ(store->getInt("PlayerCash", 0), cash + 75);
}

// A second claim the same day, or a second collect of one prize, pays nothing.
TEST_F(DailyRewardsLinkTest, OnePrizeIsPaidOnce) {
  int cash = ScriptGlobal::g_UserCash;
  claimOn(0);
  claimOn(0);
  link->OnBtnCloseRewardClick();
  EXPECT_EQ(ScriptGlobal::g_UserCash, cash + 10);
  EXPECT_EQ(store->getInt("MY_REWARD_KEY", 0), 10);
}

}  // namespace
