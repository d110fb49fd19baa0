/*
 * Loads clips from content and turns a time into poses. BoundClip::bind looks up each track's part
 * once, and apply then samples every track with a part at the given time and writes the result to
 * it. Keys must be in time order, because sampling searches them from the front.
 */
#include "engine/anim/animation_clip.h"

#include <cmath>

#include "engine/core/field_traits.h"
#include "engine/core/scene_object.h"
#include "engine/math/rotation.h"

template <>
std::span<const char* const> engine::enumNames<engine::AnimProperty>() {
  static constexpr const char* kNames[] = {"position", "rotation", "scale"};
  return kNames;
}

namespace engine {

bool FieldTraits<AnimKey>::load(const Json& j, AnimKey& k, ContentContext& ctx) {
  float v[4];
  if (!detail::loadFloats(j, v, 4, ctx)) return false;
  // Written only once all four numbers are read, so a failed load leaves the key as it was.
  k.time = v[0];
  k.value = Vec3(v[1], v[2], v[3]);
  return true;
}

void AnimTrack::reflect(RecordBuilder<AnimTrack>& b) {
  b.field("path", &AnimTrack::path).field("property", &AnimTrack::property).field("keys", &AnimTrack::keys);
}

void AnimationClip::reflect(RecordBuilder<AnimationClip>& b) {
  b.field("name", &AnimationClip::name)
      .field("length", &AnimationClip::length)
      .field("loop", &AnimationClip::loop)
      .field("tracks", &AnimationClip::tracks);
}

Vec3 AnimTrack::sample(float t) const {
  // Without keys the result is neutral: no offset or turn, and a scale of 1 rather than 0.
  if (keys.empty()) return Vec3(property == AnimProperty::Scale ? 1.0f : 0.0f);
  if (t <= keys.front().time) return keys.front().value;
  // Past this test a key later than t exists, so the search below ends inside the list.
  if (t >= keys.back().time) return keys.back().value;
  size_t i = 1;
  while (i < keys.size() && keys[i].time < t) ++i;
  const AnimKey& a = keys[i - 1];
  const AnimKey& b = keys[i];
  float span = b.time - a.time;
  float f = span > 0.0f ? (t - a.time) / span : 1.0f;
  if (property == AnimProperty::Rotation) {
    return eulerFromQuat(glm::slerp(quatFromEuler(a.value), quatFromEuler(b.value), f));
  }
  // From 0 at time 0 to -0.06 at 0.04, t = 0.01 gives f = 0.25 and the value -0.015.
  return a.value + (b.value - a.value) * f;
}

Quat AnimTrack::sampleRotation(float t) const {
  if (keys.empty()) return identityQuat();
  if (t <= keys.front().time) return quatFromEuler(keys.front().value);
  if (t >= keys.back().time) return quatFromEuler(keys.back().value);
  size_t i = 1;
  while (i < keys.size() && keys[i].time < t) ++i;
  const AnimKey& a = keys[i - 1];
  const AnimKey& b = keys[i];
  if (a.value == b.value) return quatFromEuler(a.value);  // a held pose
  float span = b.time - a.time;
  float f = span > 0.0f ? (t - a.time) / span : 1.0f;
  // Takes the shorter way round: from 350 to 10 degrees about one axis is a turn of 20. A turn
  // beyond 180 needs a key in between.
  return glm::slerp(quatFromEuler(a.value), quatFromEuler(b.value), f);
}

void BoundClip::bind(const AnimationClip& clip, SceneObject& root) {
  clip_ = &clip;
  targets_.clear();
  for (const AnimTrack& track : clip.tracks) {
    // Added even when no part is found, since targets_ and tracks share their index.
    targets_.emplace_back(track.path.empty() ? &root : root.find(track.path));
  }
}

void BoundClip::apply(float t) const {
  if (!clip_) return;
  // With a length of 0.5, t = 1.2 becomes 0.2. Zero is excluded because fmod by it gives NaN.
  if (clip_->loop && clip_->length > 0.0f) t = std::fmod(t, clip_->length);
  for (size_t i = 0; i < targets_.size(); ++i) {
    SceneObject* o = targets_[i].get();
    if (!o) continue;
    const AnimTrack& track = clip_->tracks[i];
    switch (track.property) {
      case AnimProperty::Position: o->setLocalPosition(track.sample(t)); break;
      case AnimProperty::Rotation: o->setLocalRotation(track.sampleRotation(t)); break;
      case AnimProperty::Scale: o->setLocalScale(track.sample(t)); break;
    }
  }
}

}  // namespace engine
