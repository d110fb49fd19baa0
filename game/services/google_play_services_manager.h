#pragma once
// The link to the game-services platform (sign-in, leaderboard). No platform package is present
// on this build: reports are recorded for inspection and otherwise dropped, as they are when
// the player is not signed in.
#include "engine/core/component.h"

class GooglePlayServicesManager : public engine::Component {
 public:
  static GooglePlayServicesManager* Instance();

  // Reports the score (the total of completed levels).
  void SetHighScoreToLeaderBoard(int HighScore);

  int m_LastReportedScore = -1;  // the latest score handed in, reported or dropped
  int m_ReportCount = 0;

 private:
  static engine::Ref<GooglePlayServicesManager> instance_;
};
