/*
 * Registers the label's fields by name and caches its laid-out glyphs. A request compares the
 * font, box, style and text with those of the last build and lays out again only on a difference.
 */
#include "engine/ui/text.h"

#include "engine/core/type_registry.h"

template <>
std::span<const char* const> engine::enumNames<engine::TextAlign>() {
  // The order must follow the enumerators of TextAlign, since the names carry no values of their
  // own.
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
  t.field("bold", &Text::bold);
  t.field("wrap", &Text::wrap);
  t.field("lineSpacing", &Text::lineSpacing);
  t.field("shadowColor", &Text::shadowColor);
}

const TextLayout& Text::glyphs(const Font& font, Vec2 boxSize) {
  Cache& c = cache_;
  const TextStyle style{fontSize, alignment, wrap, lineSpacing};
  // A zero build count forces the first layout. The string comparison comes last, so cheaper
  // differences settle the matter first; colour is left out because the layout holds none.
  const bool same = c.builds > 0 && c.version == version_ && c.font == &font && c.box == boxSize &&
                    c.style.size == style.size && c.style.alignment == style.alignment &&
                    c.style.wrap == style.wrap && c.style.lineSpacing == style.lineSpacing && c.text == text;
  if (!same) {
    c.layout.build(font, text, style, boxSize);
    c.text = text;
    c.version = version_;
    c.font = &font;
    c.style = style;
    c.box = boxSize;
    ++c.builds;
  }
  return c.layout;
}

}  // namespace engine
