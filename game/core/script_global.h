#pragma once
// The game-wide state shared by both scenes and every component: progress, current choices,
// settings, consumable stock, video-offer bookkeeping and status flags. One copy per run of the
// app; it survives every scene load. Persisted fields are loaded and saved by
// PlayerPrefsManager; everyone else reads and writes the fields directly.
#include <array>

#include "engine/core/component.h"

class ScriptGlobal : public engine::Component {
 public:
  static int g_SelectedEnvironment;
  static int g_SelectedLevel;
  static int g_UserCash;
  static int g_LevelCompletionCashReward;
  static float g_SoundValue;
  static float g_MusicVolume;
  static int g_SelectedGun;
  static int g_availableRockets;
  static int g_availableHealthKits;
  static int g_availableAirSupports;
  static int g_PlayerRank;
  static std::array<int, 3> g_LevelsUnlockedEnvironment;
  static std::array<int, 5> g_UnlockedGuns;
  static std::array<int, 3> g_UnlockedEnvironments;
  static int gToggleOn;
  static bool g_RankPromoted;
  static int g_LevelLimtForRankPromotion;
  static bool isVideoLoaded;
  static bool g_watchVideoPressed;
  static int g_watchVideoNo;
  static int g_UnlockE;
  static int g_Unlockrah;
  static bool g_IsGooglePlayServicesSignedIn;

  // Every field back to its start value, as at the start of a run of the app.
  static void ResetToStartValues();
};
