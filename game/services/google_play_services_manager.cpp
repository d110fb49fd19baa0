#include "game/services/google_play_services_manager.h"

#include "engine/core/log.h"
#include "engine/core/type_registry.h"
#include "engine/core/world.h"
#include "game/core/script_global.h"
#include "game/core/singleton.h"

engine::Ref<GooglePlayServicesManager> GooglePlayServicesManager::instance_;

REDOUBT_COMPONENT(GooglePlayServicesManager) {
  t.field("m_LastReportedScore", &GooglePlayServicesManager::m_LastReportedScore);
  t.field("m_ReportCount", &GooglePlayServicesManager::m_ReportCount);
  t.method("SetHighScoreToLeaderBoard", &GooglePlayServicesManager::SetHighScoreToLeaderBoard);
}

GooglePlayServicesManager* GooglePlayServicesManager::Instance() { return CachedInstance(instance_); }

void GooglePlayServicesManager::SetHighScoreToLeaderBoard(int HighScore) {
  m_LastReportedScore = HighScore;
  ++m_ReportCount;
  if (!ScriptGlobal::g_IsGooglePlayServicesSignedIn) return;  // dropped, not queued
  engine::logInfo("leaderboard: score ", HighScore);
}
