#include "game/bot/bot.h"
#include "game/bot/bot_menus.h"
#include "game/bot/bot_sight.h"

#include <cmath>
#include <cstdio>
#include <filesystem>
#include <iterator>
#include <vector>

#include "engine/app/application.h"
#include "engine/app/scenario.h"
#include "engine/app/services.h"
#include "engine/core/log.h"
#include "engine/core/world.h"
#include "engine/input/input.h"
#include "engine/input/rect_widget.h"
#include "engine/input/scripted_input.h"
#include "engine/math/rotation.h"
#include "game/core/battle_state.h"
#include "game/core/script_global.h"
#include "game/level/game_manager.h"
#include "game/hostiles/armoured_vehicle.h"
#include "game/hostiles/bomber.h"
#include "game/hostiles/enemy.h"
#include "game/menus/menu_manager.h"
#include "game/player/camera_manager.h"
#include "game/player/player.h"
#include "game/hud/ui_manager.h"

namespace bot {
namespace {

constexpr int kLookFinger = 9;          // a finger id no mouse or real touch takes first
constexpr float kPixelsPerDegree = 10.0f;
constexpr float kMaxDragPixels = 120.0f;  // per frame, like a quick but human swipe
constexpr float kFireWithinDegrees = 2.5f;
constexpr double kRepressAfterSeconds = 1.0;  // held fire with no shot: longer than a shot's interval
// The support items: a kit below this health, a strike on this many ground hostiles within a
// missile's soldier radius of one of them.
constexpr float kKitBelowHealth = 30.0f;
constexpr int kStrikeOnBunch = 3;
constexpr float kBunchRadius = 10.0f;

// One level as the bot played it.
struct LevelRun {
  int framesPlayed = 0;
  int framesFiring = 0;
  int framesInSight = 0;
  double startTime = -1.0;       // game time of the first frame played
  double firstSight = -1.0;      // seconds from the start to the first hostile in sight
  double endTime = -1.0;         // game time the outcome was shown
  int environment = 0, level = 0;
  int kills[kHostileFamilies] = {};
  battle::ShotTally shotsBefore;  // the run's tally when the level began
  int rockets = 0, kits = 0, strikes = 0;  // support items used
  float health = 100.0f;
  float lowestHealth = 100.0f;
  std::string result = "playing";
};

struct State {
  bool enabled = false;
  bool endRunAtOutcome = false;  // started by --bot: the run ends with the level...
  bool goOn = false;             // ...unless it plays on through the menus, level after level
  bool menus = false;            // it taps its way through the menus to a level
  std::string reportFile;
  uint64_t seed = 0;
  bool fingerDown = false;
  bool firing = false;
  engine::Vec2 finger{0.0f};
  // The last frame's drag: the view turns by it only in the frame after it was made.
  engine::Vec2 dragInFlight{0.0f};
  // Shots fired so far and when the count last rose: a gun that went back to rest (a reload
  // ended with the trigger held) fires again only on a new press.
  int shotsSeen = 0;
  double lastShotTime = 0.0;
  LevelRun run;
  std::vector<std::string> finished;  // summary lines of the levels played to an outcome
  std::vector<engine::SceneObject*> candidates;
};

State& S() {
  static State s;
  return s;
}

// Keeps the summary line of a level that came to its outcome (and writes its report row).
void FinishLevel(State& s);

// A tap on a support button that is usable now; false when it is not.
bool Tap(const engine::Ref<engine::Button>& button) {
  engine::Button* b = button.get();
  if (!b || !b->interactable || !b->object().activeInHierarchy()) return false;
  return engine::scriptClick(b->object());
}

// The rocket takes the first bomber, else tank, else jeep the scene holds, live or wrecked:
// worth a rocket only when that one is live.
bool RocketWorthIt(engine::World& world) {
  static const engine::TagId tags[] = {engine::tagId("Jet"), engine::tagId("Tank"), engine::tagId("Jeep")};
  for (engine::TagId tag : tags) {
    if (engine::SceneObject* o = world.findWithTag(tag)) return Alive(*o);
  }
  return false;
}

// Whether some live ground hostile has kStrikeOnBunch of them (itself included) within kBunchRadius.
bool Bunched(engine::World& world) {
  static std::vector<engine::SceneObject*> ground;
  ground.clear();
  static const engine::TagId tags[] = {engine::tagId("Flesh"), engine::tagId("Tank"), engine::tagId("Jeep")};
  for (engine::TagId tag : tags) {
    world.findAllWithTag(tag, S().candidates);
    for (engine::SceneObject* o : S().candidates) {
      if (Alive(*o)) ground.push_back(o);
    }
  }
  for (engine::SceneObject* a : ground) {
    int near = 0;
    for (engine::SceneObject* b : ground) near += glm::distance(a->position(), b->position()) < kBunchRadius;
    if (near >= kStrikeOnBunch) return true;
  }
  return false;
}

void UseSupport(engine::World& world, MenuManager& menu, float health) {
  State& s = S();
  if (health < kKitBelowHealth && Tap(menu.m_HealthKit)) ++s.run.kits;
  if (RocketWorthIt(world) && Tap(menu.m_RocketAttack)) ++s.run.rockets;
  if (Bunched(world) && Tap(menu.m_AeroplaneAttack)) ++s.run.strikes;
}

void ReleaseFire(UIManager* ui) {
  if (!S().firing) return;
  S().firing = false;
  if (engine::SceneObject* fire = ui ? ui->m_btnFireR.get() : nullptr) engine::scriptRelease(*fire);
}

void LiftFinger(engine::Input& input) {
  if (!S().fingerDown) return;
  input.fingerUp(kLookFinger, S().finger);
  S().fingerDown = false;
}

}  // namespace

void SetEnabled(bool on) { S().enabled = on; }
bool Enabled() { return S().enabled; }

void Frame(engine::World& world) {
  State& s = S();
  if (!s.enabled) return;
  engine::Input* input = engine::Input::current();
  MenuManager* menu = MenuManager::instance.get();
  CameraManager* cam = CameraManager::Instance();
  UIManager* ui = UIManager::Instance();
  if (!input || !menu || !cam || !ui) return;
  LevelRun& run = s.run;
  if (!battle::Running()) {
    if (run.framesPlayed > 0 && run.endTime < 0.0) {
      if (menu->m_SelectedMenu == EnumMenus::GameComplete) run.result = "won";
      if (menu->m_SelectedMenu == EnumMenus::GameOver) run.result = "lost";
      if (run.result != "playing") {
        run.endTime = world.time().time;
        FinishLevel(s);
        engine::AppServices* app = engine::services().app;
        if (s.endRunAtOutcome && !s.goOn && app) app->quit();
      }
    }
    ReleaseFire(ui);
    LiftFinger(*input);
    if (s.menus) MenuFrame(world, *input, *menu, s.goOn);
    return;
  }
  if (run.endTime >= 0.0) run = LevelRun{};  // the next level, or the same again
  if (run.framesPlayed == 0) {
    run.startTime = world.time().time;
    run.environment = ScriptGlobal::g_SelectedEnvironment;
    run.level = ScriptGlobal::g_SelectedLevel;
    run.shotsBefore = battle::Shots();
  }
  ++run.framesPlayed;
  for (int f = 0; f < kHostileFamilies; ++f) run.kills[f] = battle::Kills(static_cast<HostileFamily>(f));
  if (GameManager* gm = GameManager::instance.get()) {
    engine::SceneObject* rig = gm->m_Palyer.get();
    if (Player* p = rig ? rig->getComponentInChildren<Player>(true) : nullptr) {
      run.health = p->PlayerHealth;
      run.lowestHealth = std::min(run.lowestHealth, p->PlayerHealth);
      UseSupport(world, *menu, p->PlayerHealth);
    }
  }

  engine::SceneObject* camera = cam->m_PlayerCamera.get();
  engine::SceneObject* area = ui->m_TouchCamRotateArea.get();
  engine::RectWidget* areaRect = area ? area->getComponent<engine::RectWidget>() : nullptr;
  if (!camera || !areaRect) return;
  if (AnyInSight(world, camera->position(), engine::Vec3(0.0f, 0.0f, 1.0f), S().candidates)) {
    ++run.framesInSight;
    if (run.firstSight < 0.0) run.firstSight = world.time().time - run.startTime;
  }
  engine::Vec3 aimAt(0.0f);
  engine::SceneObject* target = NextTarget(world, camera->position(), aimAt, S().candidates);
  if (!target) {
    ReleaseFire(ui);
    LiftFinger(*input);
    return;
  }

  // The aim error as yaw and pitch, in degrees, from the camera's forward axis.
  engine::Vec3 toTarget = aimAt - camera->position();
  engine::Vec3 local = camera->inverseTransformDirection(glm::normalize(toTarget));
  float yawError = glm::degrees(std::atan2(local.x, local.z));
  float pitchError = glm::degrees(std::atan2(-local.y, std::sqrt(local.x * local.x + local.z * local.z)));

  // Keep a finger in the middle of the area and move it by the error: right turns right,
  // up looks up.
  engine::Rect r = areaRect->screenRect();
  if (!s.fingerDown) {
    s.finger = r.center();
    input->fingerDown(kLookFinger, s.finger);
    s.fingerDown = true;
    s.dragInFlight = engine::Vec2(0.0f);
  } else {
    // Less what the view is still to turn by last frame's drag; counting it twice would
    // swing the view round the target for ever.
    engine::Vec2 drag = engine::Vec2(yawError * kPixelsPerDegree, -pitchError * kPixelsPerDegree) - s.dragInFlight;
    float length = glm::length(drag);
    if (length > kMaxDragPixels) drag *= kMaxDragPixels / length;
    engine::Vec2 next = s.finger + drag;
    // Recentre the finger when it nears the edge of the area, as a player would.
    s.dragInFlight = engine::Vec2(0.0f);
    if (!r.contains(next) || glm::length(next - r.center()) > 250.0f) {
      LiftFinger(*input);
    } else if (length > 0.5f) {
      s.finger = next;
      input->fingerMove(kLookFinger, s.finger);
      s.dragInFlight = drag;
    }
  }

  bool onTarget = std::fabs(yawError) < kFireWithinDegrees && std::fabs(pitchError) < kFireWithinDegrees;
  engine::SceneObject* fire = ui->m_btnFireR.get();
  int shots = battle::Shots().fired;
  if (shots != s.shotsSeen || !s.firing) {
    s.shotsSeen = shots;
    s.lastShotTime = world.time().time;
  } else if (world.time().time - s.lastShotTime > kRepressAfterSeconds) {
    ReleaseFire(ui);  // pressed again in the next frame
    s.lastShotTime = world.time().time;
  }
  if (onTarget && !s.firing && fire) s.firing = engine::scriptPress(*fire);
  if (!onTarget) ReleaseFire(ui);
  if (s.firing) ++run.framesFiring;
}

namespace {

double PlayedSeconds(const LevelRun& r) {
  if (r.startTime < 0.0) return 0.0;
  double end = r.endTime >= 0.0 ? r.endTime : engine::World::current() ? engine::World::current()->time().time : r.startTime;
  return end - r.startTime;
}

int Percent(int part, int whole) { return whole > 0 ? static_cast<int>(std::lround(100.0 * part / whole)) : 0; }

battle::ShotTally LevelShots(const LevelRun& r) {
  battle::ShotTally now = battle::Shots();
  return {now.fired - r.shotsBefore.fired, now.hit - r.shotsBefore.hit};
}

// Appends the level's row to the report, with the header first in a new or empty file.
void WriteReport(const State& s, const LevelRun& r, const battle::ShotTally& shots) {
  namespace fs = std::filesystem;
  std::error_code ec;
  bool fresh = !fs::exists(s.reportFile, ec) || fs::file_size(s.reportFile, ec) == 0;
  FILE* f = std::fopen(s.reportFile.c_str(), "a");
  if (!f) {
    engine::logError("bot: cannot write the report ", s.reportFile);
    return;
  }
  if (fresh) {
    std::fputs("environment,level,seed,outcome,seconds,soldiers,tanks,jeeps,aircraft,shots_fired,shots_hit,"
               "health_left,lowest_health,rockets,health_kits,air_strikes,first_sight,in_sight_percent\n",
               f);
  }
  std::fprintf(f, "%d,%d,%llu,%s,%.2f,%d,%d,%d,%d,%d,%d,%.1f,%.1f,%d,%d,%d,%.2f,%d\n", r.environment + 1,
               r.level + 1, static_cast<unsigned long long>(s.seed), r.result.c_str(), PlayedSeconds(r), r.kills[0],
               r.kills[1], r.kills[2], r.kills[3], shots.fired, shots.hit, r.health, r.lowestHealth, r.rockets,
               r.kits, r.strikes, r.firstSight, Percent(r.framesInSight, r.framesPlayed));
  std::fclose(f);
}

// The level's summary line; its CSV row goes to the report.
std::string LevelLine(const State& s, const LevelRun& r) {
  battle::ShotTally shots = LevelShots(r);
  char line[400];
  std::snprintf(line, sizeof line,
                "bot: level %d:%d %s after %.1f s; killed %d soldiers, %d tanks, %d jeeps, %d aircraft; "
                "shots %d fired, %d hit; health %.1f left (lowest %.1f); used %d rockets, %d health kits, "
                "%d air strikes; first hostile in sight at %.1f s, one in sight on %d%% of frames",
                r.environment + 1, r.level + 1, r.result.c_str(), PlayedSeconds(r), r.kills[0], r.kills[1],
                r.kills[2], r.kills[3], shots.fired, shots.hit, r.health, r.lowestHealth, r.rockets, r.kits,
                r.strikes, r.firstSight, Percent(r.framesInSight, r.framesPlayed));
  if (!s.reportFile.empty()) WriteReport(s, r, shots);
  return line;
}

// Where the hostiles still alive stand, for a run that ran out of time: "; alive: Tank at
// (x, z) 41 deg, ...", the angle from the firing position's forward axis.
std::string LeftAlive() {
  engine::World* world = engine::World::current();
  if (!world) return "";
  std::string out = "; alive:";
  for (const Quarry& q : kQuarries) {
    world->findAllWithTag(engine::tagId(q.tag), S().candidates);
    for (engine::SceneObject* o : S().candidates) {
      if (!Alive(*o)) continue;
      engine::Vec3 p = o->position();
      char item[120];
      std::snprintf(item, sizeof item, " %s %s at (%.1f, %.1f, %.1f) %.0f deg", q.tag, o->name().c_str(), p.x, p.y, p.z,
                    glm::degrees(std::atan2(p.x, p.z)));
      out += item;
    }
  }
  return out;
}

void FinishLevel(State& s) { s.finished.push_back(LevelLine(s, s.run)); }

}  // namespace

std::string Summary() {
  const State& s = S();
  std::string out;
  for (const std::string& line : s.finished) {
    if (!out.empty()) out += '\n';
    out += line;
  }
  // A level still under way when the run ended: where its hostiles stand.
  if (s.run.framesPlayed > 0 && s.run.endTime < 0.0) {
    if (!out.empty()) out += '\n';
    out += LevelLine(s, s.run) + LeftAlive();
  }
  return out;
}

namespace {

const bool kRegistered = [] {
  auto& hooks = engine::appHooks();
  hooks.started.push_back([](engine::World&, const engine::AppOptions& options) -> std::string {
    if (options.bot) {
      SetEnabled(true);
      S().endRunAtOutcome = true;
      // Without --level it starts on the main menu and taps its way to a level; a run bounded
      // in time goes on from level to level until the bound.
      S().menus = options.level.empty();
      S().goOn = S().menus && (options.seconds || options.frames);
    }
    S().reportFile = options.botReport;
    S().seed = options.seed;
    return {};
  });
  hooks.beforeFrame.push_back([](engine::World& world) { Frame(world); });
  hooks.summary.push_back([] { return Summary(); });
  hooks.resetStatics.push_back([] {
    State kept;
    kept.enabled = S().enabled;
    kept.endRunAtOutcome = S().endRunAtOutcome;
    kept.goOn = S().goOn;
    kept.menus = S().menus;
    kept.reportFile = S().reportFile;
    kept.seed = S().seed;
    S() = kept;
    ResetMenuRoad(nullptr);
    battle::ResetShots();
  });
  engine::ScenarioCommands::instance().add(
      "bot", "bot on|play|off", [](engine::ScenarioRunner& r, const engine::ScenarioLine& l) {
        if (l.args.size() != 1 || (l.args[0] != "on" && l.args[0] != "play" && l.args[0] != "off")) {
          return r.error(l, "usage: bot on|play|off");
        }
        // on: the battles only; play: the menus too, on from level to level.
        State& s = S();
        bool play = l.args[0] == "play";
        if (s.menus && !play) ResetMenuRoad(engine::Input::current());
        s.menus = play;
        s.goOn = play;
        SetEnabled(l.args[0] != "off");
        return engine::StepResult::Done;
      });
  return true;
}();

}  // namespace
}  // namespace bot
