#include "engine/ui/text.h"

#include "engine/core/type_registry.h"

template <>
std::span<const char* const> engine::enumNames<engine::TextAlign>() {
  static constexpr const char* kNames[] = {"UpperLeft", "UpperCenter", "UpperRight", "MiddleLeft", "MiddleCenter",
                                           "MiddleRight", "LowerLeft", "LowerCenter", "LowerRight"};
  return kNames;
}

namespace engine {

REDOUBT_COMPONENT(Text) {
  t.field("text", &Text::text);
  t.field("color", &Text::color);
  t.field("fontSize", &Text::fontSize);
  t.field("alignment", &Text::alignment);
}

}  // namespace engine
