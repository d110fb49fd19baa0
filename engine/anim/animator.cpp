/*
 * Each update picks one clip, advances its time and poses the model. Pending triggers come first,
 * and the states are consulted only while no trigger's clip is running. SetInteger and SetTrigger
 * just record a request that the next update acts on. start must run before the first update,
 * because it binds the clips that update applies.
 */
#include "engine/anim/animator.h"

#include "engine/core/type_registry.h"
#include "engine/core/world.h"

namespace engine {

void AnimatorState::reflect(RecordBuilder<AnimatorState>& b) {
  b.field("parameter", &AnimatorState::parameter).field("value", &AnimatorState::value).field("clip", &AnimatorState::clip);
}

void AnimatorTrigger::reflect(RecordBuilder<AnimatorTrigger>& b) {
  b.field("name", &AnimatorTrigger::name).field("clip", &AnimatorTrigger::clip);
}

REDOUBT_COMPONENT(Animator) {
  t.field("parameters", &Animator::parameters);
  t.field("states", &Animator::states);
  t.field("triggers", &Animator::triggers);
  t.field("clips", &Animator::clips);
}

int Animator::parameterIndex(std::string_view name) const {
  for (size_t i = 0; i < parameters.size(); ++i) {
    if (parameters[i] == name) return static_cast<int>(i);
  }
  return -1;
}

int Animator::clipIndex(std::string_view name) const {
  for (size_t i = 0; i < clips.size(); ++i) {
    if (clips[i].name == name) return static_cast<int>(i);
  }
  return -1;
}

void Animator::SetInteger(std::string_view name, int value) {
  int i = parameterIndex(name);
  if (i < 0) return;
  // Sized here as well as in start, so a value may be set before start runs.
  if (values_.size() < parameters.size()) values_.resize(parameters.size(), 0);
  values_[static_cast<size_t>(i)] = value;
}

int Animator::GetInteger(std::string_view name) const {
  int i = parameterIndex(name);
  return i < 0 || static_cast<size_t>(i) >= values_.size() ? 0 : values_[static_cast<size_t>(i)];
}

void Animator::SetTrigger(std::string_view name) {
  if (pendingTriggers_.size() < triggers.size()) pendingTriggers_.resize(triggers.size(), false);
  for (size_t i = 0; i < triggers.size(); ++i) {
    if (triggers[i].name == name) pendingTriggers_[i] = true;
  }
}

void Animator::ResetTrigger(std::string_view name) {
  for (size_t i = 0; i < triggers.size() && i < pendingTriggers_.size(); ++i) {
    if (triggers[i].name == name) pendingTriggers_[i] = false;
  }
}

const std::string& Animator::currentClip() const {
  static const std::string kNone;
  return playing_ < 0 ? kNone : clips[static_cast<size_t>(playing_)].name;
}

void Animator::start() {
  // Growing keeps the values and triggers that were set earlier.
  values_.resize(parameters.size(), 0);
  pendingTriggers_.resize(triggers.size(), false);
  bound_.resize(clips.size());
  for (size_t i = 0; i < clips.size(); ++i) bound_[i].bind(clips[i], object());
}

void Animator::playClip(int clip) {
  playing_ = clip;
  time_ = 0.0f;
}

void Animator::update() {
  // A pending trigger interrupts whatever plays.
  for (size_t i = 0; i < pendingTriggers_.size(); ++i) {
    if (!pendingTriggers_[i]) continue;
    // Used up even if its clip is unknown. When several are pending, all are cleared and the last
    // one with a known clip plays.
    pendingTriggers_[i] = false;
    int c = clipIndex(triggers[i].clip);
    if (c >= 0) {
      playClip(c);
      playingTrigger_ = true;
    }
  }
  // Compares the time reached by the previous update, so the clip's end is posed before the states
  // take over. With a length of 0.12 and frames of 0.05, the times are 0.05, 0.10 and 0.15, and
  // the fourth update hands back.
  if (playingTrigger_ && playing_ >= 0 && time_ >= clips[static_cast<size_t>(playing_)].length) playingTrigger_ = false;
  if (!playingTrigger_) {
    int want = -1;
    for (const AnimatorState& s : states) {
      // The first match in list order wins. An unknown parameter reads as 0, so it matches a state
      // whose value is 0.
      if (GetInteger(s.parameter) == s.value) {
        want = clipIndex(s.clip);
        break;
      }
    }
    // Restarts only on a change, so a held state's clip keeps its time. With no match want is -1,
    // and the model keeps its last pose.
    if (want != playing_) playClip(want);
  }
  if (playing_ < 0) return;
  time_ += deltaTime();
  bound_[static_cast<size_t>(playing_)].apply(time_);
}

}  // namespace engine
