/*
 * Turns panel values into printable names through one table indexed by the value.
 */
#include "game/menus/enum_menus.h"

// Names by value; value 11 has no panel.
template <>
std::span<const char* const> engine::enumNames<EnumMenus>() {
  // Position is value: "(11)" fills the gap so that DailyRewards stays at 12. Leaving it out would
  // shift every later name by one.
  static constexpr const char* kNames[] = {"None",     "MainMenu",   "GunSelection",        "EnvironmentSelection",
                                           "Settings", "Pause",      "GameComplete",        "GameOver",
                                           "Quit",     "Loading",    "GamePlay",            "(11)",
                                           "DailyRewards", "PopUp",  "Congrat",             "Insufficientbalance",
                                           "PnlPopUpVideoAd", "PnlPopUpVideoAdEnv"};
  return kNames;
}

const char* EnumMenusName(EnumMenus m) {
  auto names = engine::enumNames<EnumMenus>();
  auto i = static_cast<size_t>(m);
  // The table holds values 0 to 17, so 18 gives "(unknown)"; a negative value becomes a huge
  // unsigned index and does too.
  return i < names.size() ? names[i] : "(unknown)";
}
