#pragma once
// A named clip: a length and keyframe tracks that move parts of a model. A track names a part
// by its path below the animated object ("" for the object itself), a property (local position,
// local Euler rotation in degrees, or local scale) and keys at times in seconds; values between
// keys are interpolated linearly (rotations through quaternions).
//
//   { "name": "Fire", "length": 0.12, "tracks": [
//       { "path": "Model", "property": "position", "keys": [ [0, 0,0,0], [0.04, 0,0,-0.06], [0.12, 0,0,0] ] } ] }
#include <string>
#include <vector>

#include "engine/core/field_traits_fwd.h"
#include "engine/core/value.h"
#include "engine/core/handle.h"
#include "engine/math/types.h"

namespace engine {

class SceneObject;

enum class AnimProperty { Position, Rotation, Scale };

struct AnimKey {
  float time = 0.0f;
  Vec3 value{0.0f};
};

struct AnimTrack {
  std::string path;
  AnimProperty property = AnimProperty::Position;
  std::vector<AnimKey> keys;  // in time order

  Vec3 sample(float t) const;
  // A rotation track's value at t as a rotation, without the round trip through Euler angles.
  Quat sampleRotation(float t) const;
  static void reflect(RecordBuilder<AnimTrack>& b);
};

struct AnimationClip {
  std::string name;
  float length = 1.0f;  // seconds
  bool loop = false;
  std::vector<AnimTrack> tracks;

  static void reflect(RecordBuilder<AnimationClip>& b);
};

// A clip bound to the parts of one model: the tracks' targets resolved once.
class BoundClip {
 public:
  void bind(const AnimationClip& clip, SceneObject& root);
  // Poses the parts at time t (seconds; wrapped for looping clips, held at the end otherwise).
  void apply(float t) const;
  const AnimationClip* clip() const { return clip_; }

 private:
  const AnimationClip* clip_ = nullptr;
  std::vector<ObjectRef> targets_;  // one per track; null where the path names nothing
};

template <>
struct FieldTraits<AnimKey> {
  static constexpr bool kSupported = true;
  static constexpr bool kHasRefs = false;
  // [time, x, y, z]
  static bool load(const Json& j, AnimKey& k, ContentContext& ctx);
  static Value get(const AnimKey&) { return {}; }
  static bool set(AnimKey&, const Value&) { return false; }
  static void remap(AnimKey&, const RefRemap&) {}
};

}  // namespace engine
