/*
 * Defines the storage of the game-wide state, gives it start values and registers each field by
 * name with the engine. The static initialiser near the end runs the reset first, so a save is
 * later loaded over known values, and then hooks the same reset into the engine's resetStatics
 * list. A new field needs a definition, a line in ResetToStartValues and a registry entry here.
 */
#include "game/core/script_global.h"

#include "engine/app/application.h"
#include "engine/core/globals.h"
#include "engine/core/type_registry.h"

// These definitions carry no values: static storage begins as zero, and ResetToStartValues
// supplies the real start values.
int ScriptGlobal::g_SelectedEnvironment;
int ScriptGlobal::g_SelectedLevel;
int ScriptGlobal::g_UserCash;
int ScriptGlobal::g_LevelCompletionCashReward;
float ScriptGlobal::g_SoundValue;
float ScriptGlobal::g_MusicVolume;
int ScriptGlobal::g_SelectedGun;
int ScriptGlobal::g_availableRockets;
int ScriptGlobal::g_availableHealthKits;
int ScriptGlobal::g_availableAirSupports;
int ScriptGlobal::g_PlayerRank;
// Indexed by environment, like g_UnlockedEnvironments; the index is also part of the saved key, so
// reordering elements would change what an old save means.
std::array<int, 3> ScriptGlobal::g_LevelsUnlockedEnvironment;
std::array<int, 5> ScriptGlobal::g_UnlockedGuns;
std::array<int, 3> ScriptGlobal::g_UnlockedEnvironments;
int ScriptGlobal::gToggleOn;
bool ScriptGlobal::g_RankPromoted;
int ScriptGlobal::g_LevelLimtForRankPromotion;
bool ScriptGlobal::isVideoLoaded;
bool ScriptGlobal::g_watchVideoPressed;
int ScriptGlobal::g_watchVideoNo;
int ScriptGlobal::g_UnlockE;
int ScriptGlobal::g_Unlockrah;
bool ScriptGlobal::g_IsGooglePlayServicesSignedIn;

// Changes memory only. The save store is not written, so a later load can bring the saved values
// back.
void ScriptGlobal::ResetToStartValues() {
  g_SelectedEnvironment = 0;
  g_SelectedLevel = 0;
  g_UserCash = 16777215;
  g_LevelCompletionCashReward = 300;
  g_SoundValue = 1.0f;
  g_MusicVolume = 1.0f;
  g_SelectedGun = 0;
  g_availableRockets = 3;
  g_availableHealthKits = 3;
  g_availableAirSupports = 3;
  g_PlayerRank = 0;
  // The arrays keep their lengths for the whole run; only elements change.
  g_LevelsUnlockedEnvironment = {0, 0, 0};
  // The first gun and, below, the first environment start at 1. Since a read keeps the field when
  // its key is absent, these are also what a player without a save gets.
  g_UnlockedGuns = {1, 0, 0, 0, 0};
  g_UnlockedEnvironments = {1, 0, 0};
  gToggleOn = 0;
  g_RankPromoted = false;
  g_LevelLimtForRankPromotion = 100;
  isVideoLoaded = false;
  g_watchVideoPressed = false;
  g_watchVideoNo = 0;
  g_UnlockE = 0;
  g_Unlockrah = 0;
  g_IsGooglePlayServicesSignedIn = false;
}

namespace {

// Start values before any use, names for scripts, and a reset for a scripted restart.
const bool kRegistered = [] {
  ScriptGlobal::ResetToStartValues();
  auto& g = engine::GlobalRegistry::instance();
  // The registry gets the fields' addresses, which stay valid for the whole run because the fields
  // are static. The strings are the names scripts use, so renaming a member need not change them.
  g.add("g_SelectedEnvironment", &ScriptGlobal::g_SelectedEnvironment);
  g.add("g_SelectedLevel", &ScriptGlobal::g_SelectedLevel);
  g.add("g_UserCash", &ScriptGlobal::g_UserCash);
  g.add("g_LevelCompletionCashReward", &ScriptGlobal::g_LevelCompletionCashReward);
  g.add("g_SoundValue", &ScriptGlobal::g_SoundValue);
  g.add("g_MusicVolume", &ScriptGlobal::g_MusicVolume);
  g.add("g_SelectedGun", &ScriptGlobal::g_SelectedGun);
  g.add("g_availableRockets", &ScriptGlobal::g_availableRockets);
  g.add("g_availableHealthKits", &ScriptGlobal::g_availableHealthKits);
  g.add("g_availableAirSupports", &ScriptGlobal::g_availableAirSupports);
  g.add("g_PlayerRank", &ScriptGlobal::g_PlayerRank);
  g.addArray("g_LevelsUnlockedEnvironment", ScriptGlobal::g_LevelsUnlockedEnvironment);
  g.addArray("g_UnlockedGuns", ScriptGlobal::g_UnlockedGuns);
  g.addArray("g_UnlockedEnvironments", ScriptGlobal::g_UnlockedEnvironments);
  g.add("gToggleOn", &ScriptGlobal::gToggleOn);
  g.add("g_RankPromoted", &ScriptGlobal::g_RankPromoted);
  g.add("g_LevelLimtForRankPromotion", &ScriptGlobal::g_LevelLimtForRankPromotion);
  g.add("isVideoLoaded", &ScriptGlobal::isVideoLoaded);
  g.add("g_watchVideoPressed", &ScriptGlobal::g_watchVideoPressed);
  g.add("g_watchVideoNo", &ScriptGlobal::g_watchVideoNo);
  g.add("g_UnlockE", &ScriptGlobal::g_UnlockE);
  g.add("g_Unlockrah", &ScriptGlobal::g_Unlockrah);
  g.add("g_IsGooglePlayServicesSignedIn", &ScriptGlobal::g_IsGooglePlayServicesSignedIn);
  // Static initialisation happens once per process, so a restart within the same process needs
  // this hook to get the start values back.
  engine::appHooks().resetStatics.push_back(&ScriptGlobal::ResetToStartValues);
  return true;
}();

}  // namespace

// No fields are listed because the state is static and belongs to no single component.
REDOUBT_COMPONENT(ScriptGlobal) {}
