#pragma once
// The program's clips by name. A clip is either added ready-made or built on first use from a
// recipe registered under its name (procedural sounds cost nothing until some content names
// them). Clips are kept until the program ends, so pointers to them stay valid for every source.
// Main thread only (content loading and game code); the mixer only reads finished clips.
#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "engine/audio/audio_clip.h"
#include "engine/core/string_hash.h"

namespace engine {

class AudioClipLibrary {
 public:
  // Builds the clip named `name`; the name is passed so the recipe can name its clip.
  using Recipe = std::function<AudioClip(std::string_view name)>;

  // The engine-wide library that content names clips in.
  static AudioClipLibrary& shared();

  // Stores a finished clip under its own name. A name that is taken keeps its first clip
  // (sources may be playing it); the existing one is returned.
  const AudioClip* add(AudioClip clip);
  // A recipe for a clip built on first use. A later recipe of the same name replaces one that
  // was not used yet; a built clip stays.
  void addRecipe(std::string name, Recipe recipe);

  // The clip of that name, built now if only its recipe is known; null when the name is unknown.
  const AudioClip* find(std::string_view name);
  bool contains(std::string_view name) const;
  // Every clip and recipe name, sorted.
  std::vector<std::string> names() const;
  // Builds every clip that has only a recipe (start-up warm-up, benchmarks).
  void buildAll();

 private:
  StringMap<std::unique_ptr<AudioClip>> clips_;
  StringMap<Recipe> recipes_;
};

}  // namespace engine
