/*
 * Runs a cycle around one rewarded ad: a request creates the ad, subscribes the handlers and
 * starts loading, the loaded event unlocks the watch buttons, and the closed event makes the next
 * request. The reward travels separately, from the earned-reward event through GetReward to the
 * current menu. RewardVideoId must be set before the first request, because the ad is created from
 * it.
 */
#include "game/services/ads_manager.h"

#include "engine/app/application.h"
#include "engine/core/scene_object.h"
#include "engine/core/type_registry.h"
#include "engine/core/world.h"
#include "game/core/script_global.h"
#include "game/core/singleton.h"
#include "game/core/video_reward_menu.h"
#include "game/services/ads_settings.h"

engine::Ref<AdsManager> AdsManager::_instance;
std::string AdsManager::RewardVideoId;

REDOUBT_COMPONENT(AdsManager) {
  t.field("m_RequestCount", &AdsManager::m_RequestCount);
  t.method("RequestRewardBasedVideo", &AdsManager::RequestRewardBasedVideo);
  t.method("ShowAdmobRewarded", &AdsManager::ShowAdmobRewarded);
  t.method("GetReward", &AdsManager::GetReward);
}

namespace {
[[maybe_unused]] const bool kResetOnRestart = [] {
  // The id is static and outlives any manager, so a restart of the app's state has to empty it
  // explicitly.
  engine::appHooks().resetStatics.push_back([] { AdsManager::RewardVideoId.clear(); });
  return true;
}();
}  // namespace

void AdsManager::onCreate() {
  // A second manager (the menu scene loaded again) goes with its whole object; the first keeps
  // its video.
  if (!RegisterInstance(_instance, *this, /*removeWholeObject=*/true)) return;
  world().keepAcrossLoads(&object());
}

AdsManager* AdsManager::Instance() {
  // Read before CachedInstance, which takes the slot itself and may fill it. If the slot was dead
  // and a manager comes back, that manager is marked here to survive scene loads, as onCreate does
  // for the one it registers.
  bool cached = _instance.alive();
  AdsManager* m = CachedInstance(_instance);
  if (m && !cached) m->world().keepAcrossLoads(&m->object());
  return m;
}

void AdsManager::InitAppId(const std::string& /*appId*/) {
  using namespace engine::ads;
  MobileAds::setAppPauseOnFullScreenAd(true);
  RequestConfiguration config;
  config.tagForChildDirectedTreatment = ChildDirectedTreatment::Unspecified;
  config.testDeviceIds = {kSimulatorId, ads_settings::TestDeviceId()};
  MobileAds::setRequestConfiguration(std::move(config));
}

engine::ads::AdRequest AdsManager::CreateAdRequest() const {
  return engine::ads::AdRequest{.keywords = {ads_settings::Keyword()}};
}

void AdsManager::RequestRewardBasedVideo() {
  using engine::ads::AdEvent;
  // Assigning drops the manager's share of the previous ad; that object lives on only while
  // something else holds it. The new ad starts without handlers, so all of them are subscribed
  // again below.
  rewardedAd = engine::ads::RewardedAd::create(RewardVideoId);
  ++m_RequestCount;
  // The handlers reach the manager through its slot: the ad may outlive this component.
  engine::Ref<AdsManager> self(this);
  // Turns a member function into a callback that looks the manager up at the time of the event and
  // drops the event if the manager is gone. Capturing a plain this would leave a dangling pointer
  // in that case.
  auto bind = [self](void (AdsManager::*handler)(Sender&, const Args&)) {
    return [self, handler](Sender& sender, const Args& args) {
      if (AdsManager* m = self.get()) (m->*handler)(sender, args);
    };
  };
  rewardedAd->subscribe(AdEvent::Loaded, bind(&AdsManager::HandleRewardedAdLoaded));
  rewardedAd->subscribe(AdEvent::FailedToLoad, bind(&AdsManager::HandleRewardedAdFailedToLoad));
  rewardedAd->subscribe(AdEvent::Opening, bind(&AdsManager::HandleRewardedAdOpening));
  rewardedAd->subscribe(AdEvent::FailedToShow, bind(&AdsManager::HandleRewardedAdFailedToShow));
  rewardedAd->subscribe(AdEvent::Closed, bind(&AdsManager::HandleRewardedAdClosed));
  rewardedAd->subscribe(AdEvent::UserEarnedReward, bind(&AdsManager::HandleRewardedUserEarnedReward));
  rewardedAd->subscribe(AdEvent::ImpressionRecorded, bind(&AdsManager::HandleRewardedAdDidRecordImpression));
  rewardedAd->subscribe(AdEvent::Paid, bind(&AdsManager::HandleRewardedPaidEvent));
  // Loading starts after the subscriptions, so that no result can arrive before its handler is in
  // place.
  rewardedAd->loadAd(CreateAdRequest());
}

// False before the first request as well as while the current ad is still loading.
bool AdsManager::IsAdmobRewardedReady() const { return rewardedAd && rewardedAd->isLoaded(); }

void AdsManager::ShowAdmobRewarded() {
  if (rewardedAd) rewardedAd->show();
}

void AdsManager::GetReward() {
  if (VideoRewardMenu* menu = VideoRewardMenu::Current()) menu->MenuReward();
}

void AdsManager::HandleRewardedAdLoaded(Sender&, const Args&) {
  // Set whether or not a menu is present; only the button update below needs one.
  ScriptGlobal::isVideoLoaded = true;
  if (VideoRewardMenu* menu = VideoRewardMenu::Current()) menu->EnableWatchVideoButtons();
}

void AdsManager::HandleRewardedAdFailedToLoad(Sender&, const Args&) {}
void AdsManager::HandleRewardedAdOpening(Sender&, const Args&) {}
void AdsManager::HandleRewardedAdFailedToShow(Sender&, const Args&) {}
// A rewarded ad serves for a single showing, so closing one is the moment to create and load its
// successor.
void AdsManager::HandleRewardedAdClosed(Sender&, const Args&) { RequestRewardBasedVideo(); }
void AdsManager::HandleRewardedUserEarnedReward(Sender&, const Args&) { GetReward(); }
void AdsManager::HandleRewardedAdDidRecordImpression(Sender&, const Args&) {}
void AdsManager::HandleRewardedPaidEvent(Sender&, const Args&) {}
