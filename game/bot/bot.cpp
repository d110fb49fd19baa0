#include "game/bot/bot.h"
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


struct State {
  bool enabled = false;
  bool endRunAtOutcome = false;  // started by --bot: the run ends with the level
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
  int framesPlayed = 0;
  int framesFiring = 0;
  int framesInSight = 0;
  double startTime = -1.0;       // game time of the first frame played
  double firstSight = -1.0;      // seconds from the start to the first hostile in sight
  double endTime = -1.0;         // game time the outcome was shown
  int environment = 0, level = 0;
  int kills[kHostileFamilies] = {};
  int rockets = 0, kits = 0, strikes = 0;  // support items used
  float health = 100.0f;
  float lowestHealth = 100.0f;
  std::string result = "playing";
  std::vector<engine::SceneObject*> candidates;
};

State& S() {
  static State s;
  return s;
}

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
  if (health < kKitBelowHealth && Tap(menu.m_HealthKit)) ++s.kits;
  if (RocketWorthIt(world) && Tap(menu.m_RocketAttack)) ++s.rockets;
  if (Bunched(world) && Tap(menu.m_AeroplaneAttack)) ++s.strikes;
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
  if (!battle::Running()) {
    if (s.framesPlayed > 0 && s.endTime < 0.0) {
      if (menu->m_SelectedMenu == EnumMenus::GameComplete) s.result = "won";
      if (menu->m_SelectedMenu == EnumMenus::GameOver) s.result = "lost";
      if (s.result != "playing") {
        s.endTime = world.time().time;
        engine::AppServices* app = engine::services().app;
        if (s.endRunAtOutcome && app) app->quit();
      }
    }
    ReleaseFire(ui);
    LiftFinger(*input);
    return;
  }
  if (s.framesPlayed == 0) {
    s.startTime = world.time().time;
    s.environment = ScriptGlobal::g_SelectedEnvironment;
    s.level = ScriptGlobal::g_SelectedLevel;
  }
  ++s.framesPlayed;
  for (int f = 0; f < kHostileFamilies; ++f) s.kills[f] = battle::Kills(static_cast<HostileFamily>(f));
  if (GameManager* gm = GameManager::instance.get()) {
    engine::SceneObject* rig = gm->m_Palyer.get();
    if (Player* p = rig ? rig->getComponentInChildren<Player>(true) : nullptr) {
      s.health = p->PlayerHealth;
      s.lowestHealth = std::min(s.lowestHealth, p->PlayerHealth);
      UseSupport(world, *menu, p->PlayerHealth);
    }
  }

  engine::SceneObject* camera = cam->m_PlayerCamera.get();
  engine::SceneObject* area = ui->m_TouchCamRotateArea.get();
  engine::RectWidget* areaRect = area ? area->getComponent<engine::RectWidget>() : nullptr;
  if (!camera || !areaRect) return;
  if (AnyInSight(world, camera->position(), engine::Vec3(0.0f, 0.0f, 1.0f), S().candidates)) {
    ++s.framesInSight;
    if (s.firstSight < 0.0) s.firstSight = world.time().time - s.startTime;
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
  if (s.firing) ++s.framesFiring;
}

namespace {

double PlayedSeconds(const State& s) {
  if (s.startTime < 0.0) return 0.0;
  double end = s.endTime >= 0.0 ? s.endTime : engine::World::current() ? engine::World::current()->time().time : s.startTime;
  return end - s.startTime;
}

int Percent(int part, int whole) { return whole > 0 ? static_cast<int>(std::lround(100.0 * part / whole)) : 0; }

// Appends the run's row to the report, with the header first in a new or empty file.
void WriteReport(const State& s) {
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
  battle::ShotTally shots = battle::Shots();
  std::fprintf(f, "%d,%d,%llu,%s,%.2f,%d,%d,%d,%d,%d,%d,%.1f,%.1f,%d,%d,%d,%.2f,%d\n", s.environment + 1,
               s.level + 1, static_cast<unsigned long long>(s.seed), s.result.c_str(), PlayedSeconds(s), s.kills[0],
               s.kills[1], s.kills[2], s.kills[3], shots.fired, shots.hit, s.health, s.lowestHealth, s.rockets,
               s.kits, s.strikes, s.firstSight, Percent(s.framesInSight, s.framesPlayed));
  std::fclose(f);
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

}  // namespace

std::string Summary() {
  const State& s = S();
  if (s.framesPlayed == 0) return "";
  battle::ShotTally shots = battle::Shots();
  char line[400];
  std::snprintf(line, sizeof line,
                "bot: level %d:%d %s after %.1f s; killed %d soldiers, %d tanks, %d jeeps, %d aircraft; "
                "shots %d fired, %d hit; health %.1f left (lowest %.1f); used %d rockets, %d health kits, "
                "%d air strikes; first hostile in sight at %.1f s, one in sight on %d%% of frames",
                s.environment + 1, s.level + 1, s.result.c_str(), PlayedSeconds(s), s.kills[0], s.kills[1],
                s.kills[2], s.kills[3], shots.fired, shots.hit, s.health, s.lowestHealth, s.rockets, s.kits,
                s.strikes, s.firstSight, Percent(s.framesInSight, s.framesPlayed));
  if (!s.reportFile.empty()) WriteReport(s);
  std::string out = line;
  if (s.result == "playing") out += LeftAlive();
  return out;
}

namespace {

const bool kRegistered = [] {
  auto& hooks = engine::appHooks();
  hooks.started.push_back([](engine::World&, const engine::AppOptions& options) -> std::string {
    if (options.bot) {
      SetEnabled(true);
      S().endRunAtOutcome = true;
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
    kept.reportFile = S().reportFile;
    kept.seed = S().seed;
    S() = kept;
    battle::ResetShots();
  });
  engine::ScenarioCommands::instance().add(
      "bot", "bot on|off", [](engine::ScenarioRunner& r, const engine::ScenarioLine& l) {
        if (l.args.size() != 1 || (l.args[0] != "on" && l.args[0] != "off")) return r.error(l, "usage: bot on|off");
        SetEnabled(l.args[0] == "on");
        return engine::StepResult::Done;
      });
  return true;
}();

}  // namespace
}  // namespace bot
