// The advert manager on the shipped menu scene: configured once per run with the build's
// identifiers, one video requested at start and the next when one is closed, the watch-video
// buttons made usable by the first load and never turned off again.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/ads/ad_video_screen.h"
#include "engine/ads/mobile_ads.h"
#include "engine/ui/button.h"
#include "game/services/ad_initialization.h"
#include "game/services/ads_manager.h"
#include "game/services/ads_settings.h"
#include "tests/game/shipped_game.h"

namespace {

class AdsManagerTest : public ShippedGame {
 protected:
  void SetUp() override {
    AdInitialization::Isinitialize = false;
    AdsManager::RewardVideoId.clear();
    engine::ads::AdService::reset();
    ShippedGame::SetUp();
  }
  void TearDown() override {
    ShippedGame::TearDown();
    engine::ads::AdService::reset();
  }
  bool allWatchButtonsUsable() const {
    for (const auto& b : MenuManager::instance->m_btnWatchVideoAds) {
      if (!b.get() || !b->interactable) return false;
    }
    return !MenuManager::instance->m_btnWatchVideoAds.empty();
  }
};

TEST_F(AdsManagerTest, ConfiguredOnceWithTheBuildsIdentifiers) {
  AdsManager* ads = AdsManager::Instance();
  ASSERT_NE(ads, nullptr);
  EXPECT_TRUE(AdInitialization::Isinitialize);
  EXPECT_TRUE(engine::ads::MobileAds::appPausesOnFullScreenAd());
  const auto& config = engine::ads::MobileAds::requestConfiguration();
  EXPECT_EQ(config.tagForChildDirectedTreatment, engine::ads::ChildDirectedTreatment::Unspecified);
  EXPECT_EQ(config.testDeviceIds, (std::vector<std::string>{"SIMULATOR", ads_settings::TestDeviceId()}));
  EXPECT_EQ(std::string(ads_settings::TestDeviceId()).size(), 32u);
  ASSERT_TRUE(ads->rewardedAd);
  EXPECT_EQ(ads->rewardedAd->unitId(), ads_settings::RewardedUnitId());
  EXPECT_EQ(ads->rewardedAd->lastRequest().keywords, std::vector<std::string>{ads_settings::Keyword()});
  // A second start in the same run (the menu scene's starter again) requests nothing.
  find("AdsManager")->getComponent<AdInitialization>()->start();
  EXPECT_EQ(ads->m_RequestCount, 1);
}

TEST_F(AdsManagerTest, ButtonsStayUsableWhileTheNextVideoLoads) {
  AdsManager* ads = AdsManager::Instance();
  EXPECT_FALSE(allWatchButtonsUsable());
  EXPECT_FALSE(ads->IsAdmobRewardedReady());
  seconds(2.0f);
  ASSERT_TRUE(ads->IsAdmobRewardedReady());
  EXPECT_TRUE(ScriptGlobal::isVideoLoaded);
  EXPECT_TRUE(allWatchButtonsUsable());
  ads->ShowAdmobRewarded();
  seconds(1.0f);
  engine::ads::AdService::closeShowing();
  frame();
  EXPECT_EQ(ads->m_RequestCount, 2);
  EXPECT_FALSE(ads->IsAdmobRewardedReady());
  EXPECT_TRUE(ScriptGlobal::isVideoLoaded);
  EXPECT_TRUE(allWatchButtonsUsable());
  // A video that cannot load leaves the flag and the buttons as they were.
  find("AdsManager/VideoScreen")->getComponent<engine::AdVideoScreen>()->failLoads = true;
  ads->RequestRewardBasedVideo();
  seconds(2.0f);
  EXPECT_FALSE(ads->IsAdmobRewardedReady());
  EXPECT_TRUE(ScriptGlobal::isVideoLoaded);
  EXPECT_TRUE(allWatchButtonsUsable());
}

}  // namespace
