#pragma once
// The advert identifiers the build was configured with (cmake/AdsSettings.cmake).
namespace ads_settings {
const char* AppId();
const char* RewardedUnitId();
const char* TestDeviceId();
const char* Keyword();
}  // namespace ads_settings
