#pragma once
// A component field naming a clip. In content its value is the clip's name in the shared
// AudioClipLibrary ("shot_pistol"), or null for no clip; an unknown name is a content error.
// Scripts read the name ("" for none) and may set it by name.
#include "engine/audio/audio_clip.h"
#include "engine/core/field_traits_fwd.h"
#include "engine/core/value.h"

namespace engine {

class AudioClipRef {
 public:
  AudioClipRef() = default;
  AudioClipRef(const AudioClip* clip) : clip_(clip) {}  // NOLINT: converts like a pointer

  const AudioClip* get() const { return clip_; }
  const AudioClip* operator->() const { return clip_; }
  explicit operator bool() const { return clip_ != nullptr; }
  // "" for no clip.
  const std::string& name() const;

  friend bool operator==(const AudioClipRef& a, const AudioClipRef& b) { return a.clip_ == b.clip_; }

 private:
  const AudioClip* clip_ = nullptr;
};

template <>
struct FieldTraits<AudioClipRef> {
  static constexpr bool kSupported = true;
  static constexpr bool kHasRefs = false;
  static bool load(const Json& j, AudioClipRef& v, ContentContext& ctx);
  static Value get(const AudioClipRef& v) { return v.name(); }
  static bool set(AudioClipRef& v, const Value& x);
  static void remap(AudioClipRef&, const RefRemap&) {}
};

}  // namespace engine
