/*
 * Connects the game to the platform's sign-in and leaderboard. The first start() activates the
 * platform and tries a sign-in, whose callback sets the shared signed-in flag; score reports and
 * the leaderboard button then act on that flag. Each operation checks the network first, at the
 * moment it is called.
 */
#include "game/services/google_play_services_manager.h"

#include "engine/app/application.h"
#include "engine/app/network_reachability.h"
#include "engine/core/log.h"
#include "engine/core/type_registry.h"
#include "game/core/script_global.h"
#include "game/core/singleton.h"

#ifndef REDOUBT_LEADERBOARD_ID
// Fallback for a build that defines no id of its own.
#define REDOUBT_LEADERBOARD_ID "CgkI8r3d0ubtEAIQAQ"
#endif

engine::Ref<GooglePlayServicesManager> GooglePlayServicesManager::instance_;
engine::GameServicesPlatform* GooglePlayServicesManager::m_platForm = nullptr;
const char* const GooglePlayServicesManager::kLeaderBoardId = REDOUBT_LEADERBOARD_ID;

REDOUBT_COMPONENT(GooglePlayServicesManager) {
  t.field("m_LastReportedScore", &GooglePlayServicesManager::m_LastReportedScore);
  t.field("m_ReportCount", &GooglePlayServicesManager::m_ReportCount);
  t.method("SignInGooglePlayServices", &GooglePlayServicesManager::SignInGooglePlayServices);
  t.method("SetHighScoreToLeaderBoard", &GooglePlayServicesManager::SetHighScoreToLeaderBoard);
  t.method("ShowLeaderBoard", &GooglePlayServicesManager::ShowLeaderBoard);
}

namespace {

// A restart of the app's state is a new run: the platform is set up again.
const bool registered = [] {
  // Clearing the pointer lets the next start() pass its guard.
  engine::appHooks().resetStatics.push_back([] { GooglePlayServicesManager::m_platForm = nullptr; });
  return true;
}();

}  // namespace

GooglePlayServicesManager* GooglePlayServicesManager::Instance() { return CachedInstance(instance_); }

void GooglePlayServicesManager::start() {
  // A later copy in the same run (the menus rebuilt by the home button) signs in no more.
  if (m_platForm) return;
  engine::GameServicesConfiguration config = engine::GameServicesConfigurationBuilder().build();
  engine::GameServicesPlatform::initializeInstance(config);
  engine::GameServicesPlatform::setDebugLogEnabled(enabled());
  // Must be stored before the sign-in call, which returns at once while this pointer is null.
  m_platForm = engine::GameServicesPlatform::activate();
  SignInGooglePlayServices();
}

void GooglePlayServicesManager::SignInGooglePlayServices() {
  // A start without a network therefore leaves the player signed out; the leaderboard button is
  // the way to try again later.
  if (!engine::internetReachable() || !m_platForm) return;
  // The callback captures nothing and writes a static flag, so it stays valid even if this
  // component is gone when the answer arrives. Any status other than Success clears the flag.
  m_platForm->authenticate(engine::SignInInteractivity::CanPromptOnce, [](engine::SignInStatus status) {
    ScriptGlobal::g_IsGooglePlayServicesSignedIn = status == engine::SignInStatus::Success;
  });
}

void GooglePlayServicesManager::SetHighScoreToLeaderBoard(int HighScore) {
  // Recorded ahead of the checks, so both counters also cover scores that are then dropped.
  m_LastReportedScore = HighScore;
  ++m_ReportCount;
  if (!engine::internetReachable() || !ScriptGlobal::g_IsGooglePlayServicesSignedIn) return;
  engine::socialReportScore(HighScore, kLeaderBoardId, [](bool) {});
}

void GooglePlayServicesManager::ShowLeaderBoard() {
  if (!engine::internetReachable()) return;
  if (ScriptGlobal::g_IsGooglePlayServicesSignedIn) {
    engine::socialShowLeaderboardUI();
  } else {
    // This starts the sign-in and does not open the board afterwards; once signed in, the player
    // has to press the button again.
    SignInGooglePlayServices();
  }
}
