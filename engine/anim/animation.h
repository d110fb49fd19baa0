#pragma once
// Plays a model's clips by name, one at a time, and tells their lengths. A clip that is not
// looping stops at its end, leaving the pose of its last key.
#include <string_view>
#include <vector>

#include "engine/anim/animation_clip.h"
#include "engine/core/component.h"

namespace engine {

class Animation : public Component {
 public:
  std::vector<AnimationClip> clips;

  // Starts the named clip from its beginning, stopping the one playing. False when unknown.
  bool play(std::string_view name);
  void stop();
  bool isPlaying() const { return playing_ >= 0; }
  bool isPlaying(std::string_view name) const;
  // The clip's length in seconds, or a negative number when the model has no such clip.
  float clipLength(std::string_view name) const;
  const AnimationClip* findClip(std::string_view name) const;
  float time() const { return time_; }

  void update() override;

 private:
  int indexOf(std::string_view name) const;
  std::vector<BoundClip> bound_;  // bound on first use; parts are found below this object
  int playing_ = -1;
  float time_ = 0.0f;
};

}  // namespace engine
