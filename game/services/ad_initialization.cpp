/*
 * Sets up adverts from start() and latches Isinitialize once a manager has been found, so later
 * copies of the component return at once. The restart hook clears the latch.
 */
#include "game/services/ad_initialization.h"

#include <string_view>

#include "engine/app/application.h"
#include "engine/core/type_registry.h"
#include "game/services/ads_manager.h"
#include "game/services/ads_settings.h"

bool AdInitialization::Isinitialize = false;

REDOUBT_COMPONENT(AdInitialization) {
  t.field("AppId", &AdInitialization::AppId);
  t.field("RewardVideoId", &AdInitialization::RewardVideoId);
}

namespace {
[[maybe_unused]] const bool kResetOnRestart = [] {
  engine::appHooks().resetStatics.push_back([] { AdInitialization::Isinitialize = false; });
  return true;
}();

// Strips blanks at both ends and keeps inner ones: " a b " becomes "a b". Empty or all-blank text
// gives an empty string.
std::string Trimmed(std::string_view s) {
  constexpr std::string_view kBlanks = " \t\r\n\v\f";
  size_t first = s.find_first_not_of(kBlanks);
  if (first == std::string_view::npos) return {};
  size_t last = s.find_last_not_of(kBlanks);
  return std::string(s.substr(first, last - first + 1));
}
}  // namespace

AdInitialization::AdInitialization() : AppId(ads_settings::AppId()), RewardVideoId(ads_settings::RewardedUnitId()) {}

void AdInitialization::start() {
  if (Isinitialize) return;
  AdsManager* ads = AdsManager::Instance();
  if (!ads) return;  // no manager in the scene: try again with the next scene's initializer
  ads->InitAppId(Trimmed(AppId));
  // Must come before the request below, which creates its ad from this static id.
  AdsManager::RewardVideoId = Trimmed(RewardVideoId);
  ads->RequestRewardBasedVideo();
  Isinitialize = true;
}
