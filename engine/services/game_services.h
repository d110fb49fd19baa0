#pragma once
// The game-services platform (player sign-in and leaderboards) as a phone's platform package
// offers it: a client configuration, one platform instance, debug logging, activation as the
// engine's social platform, sign-in with a status callback, score reports and a leaderboard
// screen.
//
// Local backend (the only one here): the player is a local profile; a sign-in succeeds a few
// frames after it is asked for, unless the network is unreachable by then (NetworkError) or the
// test setting "gameServices_SignInFails" is on (Canceled, as when the player declines). Scores
// go to a board table in the save database (ScoreTable), each board keeping the player's best.
// The leaderboard screen is a LeaderboardScreen panel found in the running world. What it cannot
// do: no other players, no sync with any online service, no sign-in prompt.
//
// Callbacks are delivered on the engine's thread from pump(), which the application runs once a
// frame before the world steps (tests call it themselves). A restart of the app's state drops
// pending callbacks and signs the player out.
#include <cstdint>
#include <functional>
#include <string>
#include <string_view>

namespace engine {

enum class SignInStatus { Success, Canceled, NetworkError, InternalError };
// How far the platform may prompt the player: never, at most once per install, every time.
enum class SignInInteractivity { NoPrompt, CanPromptOnce, CanPromptAlways };

struct GameServicesConfiguration {
  std::string playerId = "local";
  std::string playerName = "You";
  int signInFrames = 3;  // frames from a sign-in request to its callback
};

class GameServicesConfigurationBuilder {
 public:
  GameServicesConfiguration build() const { return {}; }
};

class GameServicesPlatform {
 public:
  // Sets up the one platform instance (again, after a restart) with the configuration.
  static void initializeInstance(const GameServicesConfiguration& configuration);
  static void setDebugLogEnabled(bool enabled);
  // Makes the platform the engine's social platform (see social) and returns it; null before
  // initializeInstance.
  static GameServicesPlatform* activate();

  // Starts a sign-in; the callback receives its status later (from pump).
  void authenticate(SignInInteractivity interactivity, std::function<void(SignInStatus)> callback);
  bool isAuthenticated() const { return authenticated_; }
  const GameServicesConfiguration& configuration() const { return configuration_; }

  // Delivers the callbacks that are due. Once a frame.
  static void pump();
  // Back to no instance, nothing pending (a restart of the app's state).
  static void reset();

 private:
  friend void socialReportScore(int64_t, std::string_view, std::function<void(bool)>);
  friend void socialShowLeaderboardUI();
  void reportScore(int64_t score, std::string_view board, std::function<void(bool)> callback);
  void showLeaderboardUI();

  GameServicesConfiguration configuration_;
  bool authenticated_ = false;
};

// The engine's social interface: calls go to the activated platform; with none they do nothing
// (a report's callback gets false).
void socialReportScore(int64_t score, std::string_view board, std::function<void(bool)> callback);
void socialShowLeaderboardUI();

}  // namespace engine
