/*
 * Registers the fields of Image with the type registry under their own names; no drawing happens
 * here.
 */
#include "engine/ui/image.h"

#include "engine/core/type_registry.h"

namespace engine {

REDOUBT_COMPONENT(Image) {
  t.field("color", &Image::color);
  t.field("sprite", &Image::sprite);
  t.field("cornerRadius", &Image::cornerRadius);
  t.field("outlineWidth", &Image::outlineWidth);
  t.field("raycastTarget", &Image::raycastTarget);
}

}  // namespace engine
