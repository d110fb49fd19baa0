/*
 * Joins the three recipe groups into one list, built on the first call, and registers each entry
 * with the shared clip library during static initialisation.
 */
#include "game/audio/game_clips.h"

#include <vector>

#include "engine/audio/audio_clip_library.h"

std::span<const GameClip> gameClips() {
  // A function-local static is built when first asked for, so the initialiser below can rely on
  // it.
  static const std::vector<GameClip> all = [] {
    std::vector<GameClip> v;
    for (auto group : {gunClips(), effectClips(), musicClips()}) v.insert(v.end(), group.begin(), group.end());
    return v;
  }();
  return all;
}

namespace {

const bool kRegistered = [] {
  auto& library = engine::AudioClipLibrary::shared();
  for (const GameClip& c : gameClips()) library.addRecipe(c.name, c.build);
  return true;
}();

}  // namespace
