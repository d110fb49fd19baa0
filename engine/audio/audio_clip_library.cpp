/*
 * Keeps clips and unused recipes in two maps, with a name in at most one of them. Naming a recipe
 * through find() moves it out of recipes_ and into a deferred clip, which the worker receives as a
 * pointer through queue_. The maps are touched without a lock and belong to the main thread;
 * queueMutex_ guards just the queue and the stop flag.
 */
#include "engine/audio/audio_clip_library.h"

#include <algorithm>

#ifdef __linux__
#include <pthread.h>
#include <sys/resource.h>
#include <sys/syscall.h>
#include <unistd.h>
#endif

#include "engine/core/log.h"

namespace engine {

AudioClipLibrary& AudioClipLibrary::shared() {
  static AudioClipLibrary library;
  return library;
}

const AudioClip* AudioClipLibrary::add(AudioClip clip) {
  auto it = clips_.find(clip.name());
  if (it != clips_.end()) {
    logWarning("audio: a clip named \"", clip.name(), "\" exists already; keeping it");
    return it->second.get();
  }
  std::string name = clip.name();
  // A recipe left here would never be reached, since find() looks in clips_ first, and names()
  // would list the name twice.
  recipes_.erase(name);
  return clips_.emplace(std::move(name), std::make_unique<AudioClip>(std::move(clip))).first->second.get();
}

void AudioClipLibrary::addRecipe(std::string name, Recipe recipe) {
  if (clips_.count(name)) return;
  recipes_[std::move(name)] = std::move(recipe);
}

const AudioClip* AudioClipLibrary::find(std::string_view name) {
  if (auto it = clips_.find(name); it != clips_.end()) return it->second.get();
  auto r = recipes_.find(name);
  if (r == recipes_.end()) return nullptr;
  Recipe recipe = std::move(r->second);
  recipes_.erase(r);
  std::string key(name);
  // The closure owns both the recipe and the key, because the caller's string_view may be gone
  // when the clip is made.
  auto clip = std::make_unique<AudioClip>(key, [recipe = std::move(recipe), key] { return recipe(key); });
  const AudioClip* out = clips_.emplace(std::move(key), std::move(clip)).first->second.get();
  // Without a worker nothing is queued; buildInBackground() later collects the clips that are
  // still not ready.
  if (worker_.joinable()) {
    std::lock_guard lock(queueMutex_);
    queue_.push_back(out);
    queued_.notify_one();
  }
  return out;
}

bool AudioClipLibrary::contains(std::string_view name) const {
  return clips_.find(name) != clips_.end() || recipes_.find(name) != recipes_.end();
}

std::vector<std::string> AudioClipLibrary::names() const {
  std::vector<std::string> out;
  for (const auto& [name, clip] : clips_) out.push_back(name);
  for (const auto& [name, recipe] : recipes_) out.push_back(name);
  std::sort(out.begin(), out.end());
  return out;
}

void AudioClipLibrary::buildAll() {
  // The names are copied first because find() erases from recipes_, which would break a loop
  // running over that map.
  std::vector<std::string> pending;
  for (const auto& [name, recipe] : recipes_) pending.push_back(name);
  for (const std::string& name : pending) find(name);
  for (const auto& [name, clip] : clips_) clip->build();
}

void AudioClipLibrary::buildInBackground() {
  if (worker_.joinable()) return;
  {
    std::lock_guard lock(queueMutex_);
    for (const auto& [name, clip] : clips_) {
      if (!clip->ready()) queue_.push_back(clip.get());
    }
  }
  worker_ = std::thread([this] { work(); });
}

void AudioClipLibrary::work() {
#ifdef __linux__
  // Below the game's threads: on two cores the worker takes only the time they leave. Named
  // so that profiles tell it from the main thread.
  setpriority(PRIO_PROCESS, static_cast<id_t>(syscall(SYS_gettid)), 10);
  pthread_setname_np(pthread_self(), "clip maker");
#endif
  for (;;) {
    const AudioClip* clip = nullptr;
    {
      std::unique_lock lock(queueMutex_);
      queued_.wait(lock, [&] { return stopping_ || !queue_.empty(); });
      if (stopping_) return;
      // The pointer is taken under the lock but the clip is built after it is released, so find()
      // can queue more clips during a long build.
      clip = queue_.front();
      queue_.pop_front();
    }
    clip->build();  // a clip the main thread already made returns at once
  }
}

// Waits for the clip being made, if any; the rest are dropped with the program.
AudioClipLibrary::~AudioClipLibrary() {
  {
    std::lock_guard lock(queueMutex_);
    // Set under the lock, so the worker cannot miss it between testing its condition and going to
    // sleep.
    stopping_ = true;
    queued_.notify_one();
  }
  if (worker_.joinable()) worker_.join();
}

}  // namespace engine
