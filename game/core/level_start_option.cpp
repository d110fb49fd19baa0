// `redoubt --level ENV:LEVEL` starts a level directly: environment and level counted from 1,
// as the player sees them. The menu scene has loaded first, so the persistent root exists.
#include <cstdlib>
#include <string>

#include "engine/app/application.h"
#include "engine/core/log.h"
#include "engine/core/world.h"
#include "game/core/script_global.h"

namespace {

// Matches the three elements of ScriptGlobal::g_UnlockedEnvironments.
constexpr long kEnvironments = 3;
// Repeats the value in level_data.h, which is not included here; the two have to change together.
constexpr long kLevelsPerEnvironment = 35;

// Leaves env and level untouched on failure. "2:10" gives environment 1 and level 9, counted from
// 0; "4:1", "1:36" and "1:2x" are refused.
bool ParseLevel(const std::string& text, int& env, int& level) {
  size_t colon = text.find(':');
  if (colon == std::string::npos) return false;
  char* end = nullptr;
  if (colon == 0 || colon + 1 == text.size()) return false;
  long e = std::strtol(text.c_str(), &end, 10);
  if (end != text.c_str() + colon) return false;
  long l = std::strtol(text.c_str() + colon + 1, &end, 10);
  // strtol returns the end of long's range on overflow, so huge numbers fail here too, before the
  // casts to int.
  if (*end != '\0' || e < 1 || e > kEnvironments || l < 1 || l > kLevelsPerEnvironment) return false;
  env = static_cast<int>(e) - 1;
  level = static_cast<int>(l) - 1;
  return true;
}

const bool kRegistered = [] {
  engine::appHooks().started.push_back([](engine::World& world, const engine::AppOptions& options) -> std::string {
    if (options.level.empty()) return {};
    int env = 0, level = 0;
    if (!ParseLevel(options.level, env, level)) {
      return "--level takes ENV:LEVEL, an environment 1-" + std::to_string(kEnvironments) + " and a level 1-" +
             std::to_string(kLevelsPerEnvironment) + " (got \"" + options.level + "\")";
    }
    // Both choices are set before the scene load is requested. Whether the level is unlocked is
    // not checked.
    ScriptGlobal::g_SelectedEnvironment = env;
    ScriptGlobal::g_SelectedLevel = level;
    world.loadScene(1);
    return {};
  });
  return true;
}();

}  // namespace
