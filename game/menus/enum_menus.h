#pragma once
// The panels of the interface; MenuManager shows one at a time. The battle runs only while
// GamePlay is selected.
#include <span>

#include "engine/core/field_traits_fwd.h"

enum class EnumMenus {
  None = 0,
  MainMenu = 1,
  GunSelection = 2,
  EnvironmentSelection = 3,
  Settings = 4,
  Pause = 5,
  GameComplete = 6,
  GameOver = 7,
  Quit = 8,
  Loading = 9,
  GamePlay = 10,
  DailyRewards = 12,
  PopUp = 13,
  Congrat = 14,
  Insufficientbalance = 15,
  PnlPopUpVideoAd = 16,
  PnlPopUpVideoAdEnv = 17,
};

const char* EnumMenusName(EnumMenus m);
