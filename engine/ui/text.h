#pragma once
// A text label: the text, its colour, size and alignment. The UI layer lays it out in its
// object's rectangle and draws it.
#include <string>
#include <string_view>

#include "engine/core/component.h"
#include "engine/math/types.h"
#include "engine/ui/font_atlas.h"
#include "engine/ui/text_align.h"
#include "engine/ui/text_layout.h"

namespace engine {

class Text : public Component {
 public:
  std::string text;
  Color color{1.0f, 1.0f, 1.0f, 1.0f};
  float fontSize = 24.0f;  // reference-canvas pixels
  TextAlign alignment = TextAlign::MiddleCenter;
  bool bold = false;
  bool wrap = false;         // break lines at spaces to fit the rectangle's width
  float lineSpacing = 1.0f;  // times the font's line height
  // A soft drop shadow under the glyphs (alpha 0: none), for labels over the 3D view.
  Color shadowColor{0.0f, 0.0f, 0.0f, 0.0f};

  // Rebuilds nothing when the text is unchanged, so labels can be set every frame cheaply.
  void setText(std::string_view value) {
    if (text != value) {
      text.assign(value);
      ++version_;
    }
  }
  // Bumped whenever the text changes; the drawing side rebuilds glyphs only then.
  uint32_t version() const { return version_; }

  FontFace face() const { return bold ? FontFace::Bold : FontFace::Regular; }
  // The glyphs for a rectangle of this size (reference units), rebuilt only when the text, its
  // style or the size changed since the last call. Valid until the next call.
  const TextLayout& glyphs(const Font& font, Vec2 boxSize);
  // How many times the glyphs were rebuilt (a diagnostic).
  uint32_t glyphBuilds() const { return cache_.builds; }

 private:
  uint32_t version_ = 0;
  // Built glyphs and what they were built from; a copy of the label starts without them.
  struct Cache {
    TextLayout layout;
    std::string text;  // also catches writes to `text` that bypass setText (content, scripts)
    uint32_t version = 0;
    const Font* font = nullptr;
    TextStyle style;
    Vec2 box{-1.0f};
    uint32_t builds = 0;
    Cache() = default;
    Cache(const Cache&) {}
    Cache& operator=(const Cache&) { return *this; }
  };
  Cache cache_;
};

}  // namespace engine
