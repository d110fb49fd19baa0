/*
 * Keeps one texture lookup for the program in a function-local static, built on first use; an
 * empty name or an uninstalled lookup gives 0 without a call.
 */
#include "engine/ui/raw_image.h"

#include "engine/core/type_registry.h"

namespace engine {
namespace {
TextureLookup& lookup() {
  static TextureLookup fn;
  return fn;
}
}  // namespace

REDOUBT_COMPONENT(RawImage) {
  t.field("texture", &RawImage::texture);
  t.field("color", &RawImage::color);
  t.field("uvRect", &RawImage::uvRect);
}

void setTextureLookup(TextureLookup fn) { lookup() = std::move(fn); }

unsigned lookupTexture(std::string_view name) {
  const TextureLookup& fn = lookup();
  return fn && !name.empty() ? fn(name) : 0u;
}

}  // namespace engine
