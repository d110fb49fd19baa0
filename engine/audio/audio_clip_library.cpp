#include "engine/audio/audio_clip_library.h"

#include <algorithm>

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
  AudioClip built = recipe(name);
  if (built.name() != name) {
    int channels = built.channels();
    built = AudioClip(std::string(name), channels, std::move(built).releaseSamples());
  }
  return clips_.emplace(std::string(name), std::make_unique<AudioClip>(std::move(built))).first->second.get();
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
  std::vector<std::string> pending;
  for (const auto& [name, recipe] : recipes_) pending.push_back(name);
  for (const std::string& name : pending) find(name);
}

}  // namespace engine
