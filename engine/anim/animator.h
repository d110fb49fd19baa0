#pragma once
// Chooses a model's clip from integer parameters and one-shot triggers. Each state names a
// parameter value and the clip to loop while the parameter holds it; a trigger plays its clip
// once and then hands back to the state's clip.
//
//   { "type": "Animator", "parameters": [ "AnimState" ],
//     "states": [ { "parameter": "AnimState", "value": 1, "clip": "walk" }, ... ],
//     "triggers": [ { "name": "Attack", "clip": "shoot" } ],
//     "clips": [ ...AnimationClip... ] }
#include <string>
#include <string_view>
#include <vector>

#include "engine/anim/animation_clip.h"
#include "engine/core/component.h"

namespace engine {

struct AnimatorState {
  std::string parameter;
  int value = 0;
  std::string clip;
  static void reflect(RecordBuilder<AnimatorState>& b);
};

struct AnimatorTrigger {
  std::string name;
  std::string clip;
  static void reflect(RecordBuilder<AnimatorTrigger>& b);
};

class Animator : public Component {
 public:
  std::vector<std::string> parameters;
  std::vector<AnimatorState> states;
  std::vector<AnimatorTrigger> triggers;
  std::vector<AnimationClip> clips;

  // Unknown parameter names are ignored (and read as 0).
  void SetInteger(std::string_view name, int value);
  int GetInteger(std::string_view name) const;
  void SetTrigger(std::string_view name);
  void ResetTrigger(std::string_view name);

  // The clip playing now ("" for none).
  const std::string& currentClip() const;

  void start() override;
  void update() override;

 private:
  int parameterIndex(std::string_view name) const;
  int clipIndex(std::string_view name) const;
  void playClip(int clip);

  std::vector<int> values_;
  std::vector<bool> pendingTriggers_;
  std::vector<BoundClip> bound_;
  int playing_ = -1;
  bool playingTrigger_ = false;
  float time_ = 0.0f;
};

}  // namespace engine
