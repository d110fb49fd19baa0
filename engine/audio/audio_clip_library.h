#pragma once
// The program's clips by name. A clip is either added ready-made or made from a recipe
// registered under its name: naming it (find) gives a deferred clip at once, made when a call
// first needs its samples or, once buildInBackground() was called, by a worker thread in the
// order clips were named (procedural sounds cost nothing until content names them, and a
// headless run makes only those it plays). Clips are kept until the program ends, so pointers to
// them stay valid for every source. Main thread only (content loading and game code); the mixer
// only reads finished clips.
#include <condition_variable>
#include <deque>
#include <functional>
#include <memory>
#include <mutex>
#include <string>
#include <string_view>
#include <thread>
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

  // The clip of that name, deferred if only its recipe is known; null when the name is unknown.
  const AudioClip* find(std::string_view name);
  bool contains(std::string_view name) const;
  // Every clip and recipe name, sorted.
  std::vector<std::string> names() const;
  // Builds every clip that has only a recipe, and every deferred one, now (benchmarks, tests).
  void buildAll();
  // From now on a worker thread makes deferred clips, those named already first. A source told
  // to play one that is not made yet starts when it is.
  void buildInBackground();
  bool buildsInBackground() const { return worker_.joinable(); }

  AudioClipLibrary() = default;
  ~AudioClipLibrary();
  AudioClipLibrary(const AudioClipLibrary&) = delete;
  AudioClipLibrary& operator=(const AudioClipLibrary&) = delete;

 private:
  void work();

  StringMap<std::unique_ptr<AudioClip>> clips_;
  StringMap<Recipe> recipes_;
  // Deferred clips for the worker, in the order they were named.
  std::mutex queueMutex_;
  std::condition_variable queued_;
  std::deque<const AudioClip*> queue_;
  bool stopping_ = false;
  std::thread worker_;
};

}  // namespace engine
