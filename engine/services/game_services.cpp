/*
 * Simulates a game platform's sign-in, score reports and leaderboard on top of a local score
 * table. All state sits in one State object: initializeInstance() creates the platform, activate()
 * opens it to the two social functions, and authenticate() must succeed before scores or the
 * leaderboard are accepted. Callbacks from the platform's methods are queued with a frame count
 * and delivered by pump(), which is hooked in before each frame. reset() drops the platform, the
 * queue and the open table.
 */
#include "engine/services/game_services.h"

#include <memory>
#include <optional>
#include <vector>

#include "engine/app/application.h"
#include "engine/app/network_reachability.h"
#include "engine/core/globals.h"
#include "engine/core/log.h"
#include "engine/core/world.h"
#include "engine/services/leaderboard_screen.h"
#include "engine/store/key_value_store.h"
#include "engine/store/score_table.h"

namespace engine {

namespace {

// A queued callback; framesLeft goes down by one per pump and the callback is due when it reaches
// zero.
struct Pending {
  int framesLeft;
  std::function<void()> deliver;
};

struct State {
  std::optional<GameServicesPlatform> platform;
  bool activated = false;
  bool debugLog = false;
  std::vector<Pending> pending;
  std::unique_ptr<ScoreTable> table;
  const KeyValueStore* tableStore = nullptr;  // the store whose file the table was opened on
};

State& state() {
  // Built on first use, so callers do not depend on the order in which static objects are
  // initialised.
  static State s;
  return s;
}

// Test settings and what a script can observe, as globals.
bool signInFails = false;
int signInRequests = 0;
int scoresReported = 0;
int lastScore = 0;

// The initialiser runs during static initialisation for its side effects: it publishes the globals
// and installs the hooks for pump() and reset().
const bool registered = [] {
  GlobalRegistry& g = GlobalRegistry::instance();
  g.add("gameServices_SignInFails", &signInFails);
  g.add("gameServices_SignInRequests", &signInRequests);
  g.add("gameServices_ScoresReported", &scoresReported);
  g.add("gameServices_LastScore", &lastScore);
  appHooks().beforeFrame.push_back([](World&) { GameServicesPlatform::pump(); });
  appHooks().resetStatics.push_back([] { GameServicesPlatform::reset(); });
  return true;
}();

template <class... Parts>
void debugLine(const Parts&... parts) {
  if (state().debugLog) logInfo("GameServices: ", parts...);
}

// The table in the running save store's file, opened on first use and again when the store
// changes (a restart, another test).
ScoreTable& scoreTable() {
  State& s = state();
  KeyValueStore* store = services().store;
  // Both tests are needed: tableStore starts null, so with no store the pointers already match
  // although no table is open. Stores are compared by address, not by file path.
  if (!s.table || s.tableStore != store) {
    // A store that fell back to read-only leaves its file untouched: so do the scores.
    s.table = ScoreTable::open(store && store->isPersistent() ? store->filePath() : std::string());
    s.tableStore = store;
  }
  return *s.table;
}

void later(int frames, std::function<void()> deliver) {
  // A count below 1 becomes 1, so the callback never runs inside the call that queued it. A count
  // of 3 delivers on the third pump from now.
  state().pending.push_back(Pending{frames < 1 ? 1 : frames, std::move(deliver)});
}

}  // namespace

void GameServicesPlatform::initializeInstance(const GameServicesConfiguration& configuration) {
  State& s = state();
  s.platform.emplace();
  // The queued sign-in callbacks hold a raw pointer to their platform, so they must go when it is
  // replaced.
  s.pending.clear();  // callbacks of an earlier instance
  s.platform->configuration_ = configuration;
  // A new platform has to be activated again before socialReportScore() or
  // socialShowLeaderboardUI() will use it.
  s.activated = false;
  debugLine("initialized for player '", configuration.playerId, "'");
}

void GameServicesPlatform::setDebugLogEnabled(bool enabled) { state().debugLog = enabled; }

GameServicesPlatform* GameServicesPlatform::activate() {
  State& s = state();
  if (!s.platform) return nullptr;
  s.activated = true;
  debugLine("activated as the social platform");
  // Points into the shared state, so it must not be kept past reset().
  return &*s.platform;
}

void GameServicesPlatform::authenticate(SignInInteractivity interactivity,
                                        std::function<void(SignInStatus)> callback) {
  ++signInRequests;
  debugLine("sign-in requested (prompt mode ", static_cast<int>(interactivity), ")");
  // The outcome is decided when it arrives, as a real sign-in's would be.
  later(configuration_.signInFrames, [this, callback = std::move(callback)] {
    SignInStatus status = SignInStatus::Success;
    // The forced failure is tested first, so it yields Canceled even when offline.
    if (signInFails) status = SignInStatus::Canceled;
    else if (!internetReachable()) status = SignInStatus::NetworkError;
    // A failed attempt also ends an earlier successful sign-in.
    authenticated_ = status == SignInStatus::Success;
    debugLine("sign-in status ", static_cast<int>(status));
    if (callback) callback(status);
  });
}

void GameServicesPlatform::reportScore(int64_t score, std::string_view board, std::function<void(bool)> callback) {
  // The tests short-circuit: a player who is signed out or offline never reaches the table. Unlike
  // a sign-in, the outcome is settled now and only its callback waits.
  bool ok = authenticated_ && internetReachable() &&
            scoreTable().submit(board, configuration_.playerId, configuration_.playerName, score);
  if (ok) {
    ++scoresReported;
    lastScore = static_cast<int>(score);
  }
  debugLine("score ", score, " on board '", board, "' ", ok ? "reported" : "not reported");
  if (callback) later(1, [callback = std::move(callback), ok] { callback(ok); });
}

void GameServicesPlatform::showLeaderboardUI() {
  if (!authenticated_) {
    debugLine("leaderboard screen refused: not signed in");
    return;
  }
  World* world = World::current();
  LeaderboardScreen* screen = world ? world->findFirst<LeaderboardScreen>(true) : nullptr;
  if (!screen) {
    logWarning("GameServices: no leaderboard screen in the loaded scenes");
    return;
  }
  // This game has one board; with several, the first by name is shown.
  std::vector<std::string> boards = scoreTable().boards();
  std::string board = boards.empty() ? std::string() : boards.front();
  // With no boards yet the screen still opens, under an empty board name.
  screen->show(board, scoreTable().top(board, screen->rowCount()));
}

void GameServicesPlatform::pump() {
  State& s = state();
  if (s.pending.empty()) return;
  // Callbacks may ask for more; those wait for a later pump.
  std::vector<std::function<void()>> due;
  // Due entries are moved out before any callback runs, because a callback may call later() and
  // reallocate pending. After an erase the next entry slides into position i, so i advances only
  // when an entry stays; queue order is kept.
  for (size_t i = 0; i < s.pending.size();) {
    if (--s.pending[i].framesLeft <= 0) {
      due.push_back(std::move(s.pending[i].deliver));
      s.pending.erase(s.pending.begin() + static_cast<std::ptrdiff_t>(i));
    } else {
      ++i;
    }
  }
  for (auto& deliver : due) deliver();
}

void GameServicesPlatform::reset() {
  State& s = state();
  s.platform.reset();
  s.activated = false;
  s.pending.clear();
  s.table.reset();
  s.tableStore = nullptr;
  // The counters restart with the platform, while signInFails and debugLog keep their values.
  signInRequests = 0;
  scoresReported = 0;
  lastScore = 0;
}

void socialReportScore(int64_t score, std::string_view board, std::function<void(bool)> callback) {
  State& s = state();
  if (!s.activated || !s.platform) {
    // Here the callback runs at once, inside the call, whereas a report that reaches the platform
    // answers from a later pump.
    if (callback) callback(false);
    return;
  }
  s.platform->reportScore(score, board, std::move(callback));
}

void socialShowLeaderboardUI() {
  State& s = state();
  if (s.activated && s.platform) s.platform->showLeaderboardUI();
}

}  // namespace engine
