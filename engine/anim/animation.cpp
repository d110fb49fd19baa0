/*
 * Plays one clip at a time by its index in clips. play poses the clip's first moment at once, and
 * update then adds the frame time and poses again until a clip that does not loop reaches its
 * length.
 */
#include "engine/anim/animation.h"

#include "engine/core/type_registry.h"
#include "engine/core/world.h"

namespace engine {

REDOUBT_COMPONENT(Animation) { t.field("clips", &Animation::clips); }

int Animation::indexOf(std::string_view name) const {
  for (size_t i = 0; i < clips.size(); ++i) {
    if (clips[i].name == name) return static_cast<int>(i);
  }
  return -1;
}

const AnimationClip* Animation::findClip(std::string_view name) const {
  int i = indexOf(name);
  return i < 0 ? nullptr : &clips[static_cast<size_t>(i)];
}

float Animation::clipLength(std::string_view name) const {
  const AnimationClip* c = findClip(name);
  return c ? c->length : -1.0f;
}

bool Animation::play(std::string_view name) {
  int i = indexOf(name);
  if (i < 0) return false;
  // All clips are bound together when the count differs. Each BoundClip points into clips, so the
  // elements must stay in place while the count is unchanged.
  if (bound_.size() != clips.size()) {
    bound_.resize(clips.size());
    for (size_t k = 0; k < clips.size(); ++k) bound_[k].bind(clips[k], object());
  }
  playing_ = i;
  time_ = 0.0f;
  bound_[static_cast<size_t>(i)].apply(0.0f);
  return true;
}

void Animation::stop() { playing_ = -1; }

bool Animation::isPlaying(std::string_view name) const {
  return playing_ >= 0 && clips[static_cast<size_t>(playing_)].name == name;
}

void Animation::update() {
  if (playing_ < 0) return;
  time_ += deltaTime();
  const AnimationClip& c = clips[static_cast<size_t>(playing_)];
  bound_[static_cast<size_t>(playing_)].apply(time_);
  // Tested after posing, so a frame that overshoots still shows the end.
  if (!c.loop && time_ >= c.length) playing_ = -1;
}

}  // namespace engine
