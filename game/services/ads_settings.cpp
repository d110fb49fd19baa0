/*
 * Returns the REDOUBT_ADS_* macros, so changing an identifier means building this file again.
 */
#include "game/services/ads_settings.h"

namespace ads_settings {
const char* AppId() { return REDOUBT_ADS_APP_ID; }
const char* RewardedUnitId() { return REDOUBT_ADS_REWARDED_UNIT_ID; }
const char* TestDeviceId() { return REDOUBT_ADS_TEST_DEVICE_ID; }
const char* Keyword() { return REDOUBT_ADS_KEYWORD; }
}  // namespace ads_settings
