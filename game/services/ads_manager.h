#pragma once
// The one component that talks to the advertising service: configures it, keeps one rewarded
// video loading or loaded, shows it when the player asks, and hands the reward-earned event to
// the menu's reward handler. Its scene object lives for the whole run.
#include <memory>
#include <string>

#include "engine/ads/mobile_ads.h"
#include "engine/core/component.h"
#include "engine/core/handle.h"

class AdsManager : public engine::Component {
 public:
  static engine::Ref<AdsManager> _instance;
  static AdsManager* Instance();

  std::shared_ptr<engine::ads::RewardedAd> rewardedAd;
  static std::string RewardVideoId;

  void onCreate() override;

  void InitAppId(const std::string& appId);
  void RequestRewardBasedVideo();
  engine::ads::AdRequest CreateAdRequest() const;
  bool IsAdmobRewardedReady() const;
  void ShowAdmobRewarded();
  void GetReward();

  using Sender = engine::ads::RewardedAd;
  using Args = engine::ads::AdEventArgs;
  void HandleRewardedAdLoaded(Sender& sender, const Args& args);
  void HandleRewardedAdFailedToLoad(Sender& sender, const Args& args);
  void HandleRewardedAdOpening(Sender& sender, const Args& args);
  void HandleRewardedAdFailedToShow(Sender& sender, const Args& args);
  void HandleRewardedAdClosed(Sender& sender, const Args& args);
  void HandleRewardedUserEarnedReward(Sender& sender, const Args& args);
  void HandleRewardedAdDidRecordImpression(Sender& sender, const Args& args);
  void HandleRewardedPaidEvent(Sender& sender, const Args& args);

  // How many rewarded-ad objects this manager has requested (for scripts and tests).
  int m_RequestCount = 0;
};
