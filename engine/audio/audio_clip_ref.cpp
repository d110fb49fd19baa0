/*
 * Translates between clip names and pointers into the shared library, for content and for scripts.
 * A failed load or set leaves the field as it was.
 */
#include "engine/audio/audio_clip_ref.h"

#include <nlohmann/json.hpp>

#include "engine/audio/audio_clip_library.h"
#include "engine/core/field_traits.h"

namespace engine {

const std::string& AudioClipRef::name() const {
  // Static because the name is returned by reference and must outlive the call.
  static const std::string kNone;
  return clip_ ? clip_->name() : kNone;
}

bool FieldTraits<AudioClipRef>::load(const Json& j, AudioClipRef& v, ContentContext& ctx) {
  if (j.is_null()) {
    v = {};
    return true;
  }
  if (!j.is_string()) {
    ctx.error("expected a clip name or null, found " + detail::jsonKind(j));
    return false;
  }
  const std::string& name = j.get_ref<const std::string&>();
  const AudioClip* clip = AudioClipLibrary::shared().find(name);
  if (!clip) {
    ctx.error("unknown audio clip \"" + name + "\"");
    return false;
  }
  v = clip;
  return true;
}

bool FieldTraits<AudioClipRef>::set(AudioClipRef& v, const Value& x) {
  auto name = valueAsString(x);
  if (!name) return false;
  if (name->empty()) {
    v = {};
    return true;
  }
  // The lookup has a side effect: naming a clip known only by its recipe creates the deferred clip
  // and queues it if the worker runs.
  const AudioClip* clip = AudioClipLibrary::shared().find(*name);
  if (!clip) return false;
  v = clip;
  return true;
}

}  // namespace engine
