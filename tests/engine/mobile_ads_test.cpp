// The stand-in advertising service: events come later, from step, never inside the call; loads
// and shows fail on request; a video closed early earns nothing; an ad dropped by its own
// handler is safe.
#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <vector>

#include "engine/ads/mobile_ads.h"

using namespace engine::ads;

namespace {

// Each test gets a fresh service whose loads take 1 s and videos 5 s. Ads from makeAd write their
// events into seen, while run moves the service's clock.
struct MobileAdsTest : ::testing::Test {
  std::vector<AdEvent> seen;
  // Raised before each step, so the service sees a new frame number every time run steps it.
  unsigned long long frame = 0;
  void SetUp() override {
    AdService::reset();
    AdService::settings().loadSeconds = 1.0f;
    AdService::settings().videoSeconds = 5.0f;
  }
  void TearDown() override { AdService::reset(); }
  std::shared_ptr<RewardedAd> makeAd() {
    auto ad = RewardedAd::create("unit");
    for (int e = 0; e < kAdEventCount; ++e) {
      ad->subscribe(static_cast<AdEvent>(e), [this](RewardedAd&, const AdEventArgs& a) { seen.push_back(a.event); });
    }
    return ad;
  }
  void run(float seconds) {
    // The small margin absorbs rounding in the summed tenths: run(0.1f) makes exactly one step,
    // because t = 0.1 is no longer below 0.0999.
    for (float t = 0; t < seconds - 1e-4f; t += 0.1f) AdService::step(0.1f, ++frame);
  }
};

TEST_F(MobileAdsTest, LoadShowEarnAndCloseInOrderAndOnlyFromStep) {
  auto ad = makeAd();
  ad->loadAd(AdRequest{{"war"}});
  run(0.8f);
  EXPECT_FALSE(ad->isLoaded());
  run(0.3f);
  ASSERT_TRUE(ad->isLoaded());
  EXPECT_EQ(seen, std::vector<AdEvent>{AdEvent::Loaded});
  seen.clear();
  ad->show();
  EXPECT_TRUE(seen.empty()) << "events wait for the next step";
  run(0.1f);
  EXPECT_EQ(seen, (std::vector<AdEvent>{AdEvent::Opening, AdEvent::ImpressionRecorded, AdEvent::Paid}));
  EXPECT_EQ(AdService::showing(), ad.get());
  // With the opening step this comes to 5.1 s, just past the 5 s video, so the reward has to be
  // the latest event.
  run(5.0f);
  EXPECT_EQ(seen.back(), AdEvent::UserEarnedReward);
  AdService::step(0.1f, frame);  // the same frame again adds no time and delivers nothing new
  AdService::closeShowing();
  run(0.1f);
  EXPECT_EQ(seen.back(), AdEvent::Closed);
  EXPECT_EQ(AdService::showing(), nullptr);
  EXPECT_FALSE(ad->isLoaded()) << "an ad is shown once";
}

TEST_F(MobileAdsTest, ClosedEarlyEarnsNothing) {
  auto ad = makeAd();
  ad->loadAd({});
  run(1.1f);
  ad->show();
  run(2.0f);
  // The step that opens the video already counts towards it: 20 steps of 0.1 s leave 5 - 2 = 3 s.
  EXPECT_FLOAT_EQ(AdService::secondsLeft(), 3.0f);
  AdService::closeShowing();
  // Longer than the whole video, so a reward that was merely late would still be caught.
  run(6.0f);
  EXPECT_EQ(std::count(seen.begin(), seen.end(), AdEvent::UserEarnedReward), 0);
  EXPECT_EQ(seen.back(), AdEvent::Closed);
}

TEST_F(MobileAdsTest, FailuresOnRequest) {
  struct Case { bool failLoads, failShows, showBeforeLoad; AdEvent last; };
  for (const Case& c : {Case{true, false, false, AdEvent::FailedToLoad}, Case{false, true, false, AdEvent::FailedToShow},
                        Case{false, false, true, AdEvent::FailedToShow}}) {
    // gtest calls SetUp once per test, so each row calls it again to clear the failure switches
    // and the previous row's ad.
    SetUp();
    seen.clear();
    AdService::settings().failLoads = c.failLoads;
    AdService::settings().failShows = c.failShows;
    auto ad = makeAd();
    // The show fails for want of a load, yet the load asked for afterwards must still succeed.
    if (c.showBeforeLoad) ad->show();
    ad->loadAd({});
    run(1.1f);
    if (!c.showBeforeLoad) ad->show();
    run(0.1f);
    EXPECT_NE(std::find(seen.begin(), seen.end(), c.last), seen.end());
    EXPECT_EQ(std::count(seen.begin(), seen.end(), AdEvent::Opening), 0);
    EXPECT_EQ(AdService::showing(), nullptr);
    // A failed show leaves the ad as it was: loaded still, unless its load failed.
    EXPECT_EQ(ad->isLoaded(), !c.failLoads);
  }
}

TEST_F(MobileAdsTest, AnAdReplacedByItsOwnClosedHandlerIsSafe) {
  // Captured by reference below, so the handler replaces the very pointer that owns the ad now
  // calling it.
  std::shared_ptr<RewardedAd> current = RewardedAd::create("first");
  int requests = 0;
  current->subscribe(AdEvent::Closed, [&](RewardedAd& sender, const AdEventArgs&) {
    EXPECT_EQ(sender.unitId(), "first");
    current = RewardedAd::create("second");  // drops the last outside owner of the sender
    current->loadAd({});
    ++requests;
    EXPECT_EQ(sender.unitId(), "first") << "the sender lives until its handlers return";
  });
  current->loadAd({});
  run(1.1f);
  current->show();
  run(0.1f);
  AdService::closeShowing();
  // Covers the step that delivers Closed and the 1 s load of the second ad, which starts inside
  // that handler.
  run(1.2f);
  EXPECT_EQ(requests, 1);
  EXPECT_EQ(current->unitId(), "second");
  EXPECT_TRUE(current->isLoaded());
}

}  // namespace
