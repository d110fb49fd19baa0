#pragma once
// The declarations a header needs to name enum names, field traits and records without the
// whole JSON library: a component header includes this, its source file the full traits.
#include <nlohmann/json_fwd.hpp>
#include <span>

namespace engine {

using Json = nlohmann::json;

class ContentContext;
class RefRemap;

// Names of an enum's values in declaration order, for content and scripts. Specialise it next
// to the enum; without a specialisation enums load from integers only.
template <class E>
std::span<const char* const> enumNames() {
  return {};
}

template <class T, class = void>
struct FieldTraits {
  static constexpr bool kSupported = false;
};

template <class R>
class RecordBuilder;

}  // namespace engine
