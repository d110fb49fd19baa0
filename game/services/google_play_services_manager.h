#pragma once
// The link to the game-services platform: signs the player in once per run of the app, reports
// the total of completed levels after each completed level and opens the leaderboard screen.
// Without a network or a sign-in every operation quietly does nothing.
#include "engine/core/component.h"
#include "engine/services/game_services.h"

class GooglePlayServicesManager : public engine::Component {
 public:
  static GooglePlayServicesManager* Instance();

  // The activated platform: set by the first copy of the component in a run of the app, never
  // cleared during the run.
  static engine::GameServicesPlatform* m_platForm;
  // The game's one leaderboard (a build setting).
  static const char* const kLeaderBoardId;

  void start() override;

  void SignInGooglePlayServices();
  // Reports the score (the total of completed levels); dropped, not queued, when offline or
  // not signed in.
  void SetHighScoreToLeaderBoard(int HighScore);
  // The leaderboard button: opens the board when signed in, else starts a sign-in.
  void ShowLeaderBoard();

  int m_LastReportedScore = -1;  // the latest score handed in, reported or dropped
  int m_ReportCount = 0;         // scores handed in

 private:
  static engine::Ref<GooglePlayServicesManager> instance_;
};
