#pragma once
// Glyph layout of a label in its box: lines split at '\n' (and at spaces when wrapping), each
// line placed by the horizontal alignment, the block of lines by the vertical one. Pure
// arithmetic on font metrics: no GL, testable and cheap to rebuild when a label changes.
//
// Units are those of the box (reference-canvas units for labels), y up, relative to the box's
// lower-left corner. The buffers are reused: rebuilding a label of the same length allocates
// nothing.
#include <string_view>
#include <vector>

#include "engine/math/rect.h"
#include "engine/ui/text_align.h"

namespace engine {

class Font;
struct GlyphInfo;

struct TextStyle {
  float size = 24.0f;  // the em, in box units
  TextAlign alignment = TextAlign::MiddleCenter;
  bool wrap = false;         // break lines at spaces to fit the box's width
  float lineSpacing = 1.0f;  // times the font's line height
};

struct GlyphQuad {
  Rect box;                      // box units
  float u0, v0, u1, v1;          // atlas coordinates of the box's lower-left and upper-right
};

class TextLayout {
 public:
  void build(const Font& font, std::string_view utf8, const TextStyle& style, Vec2 boxSize);

  const std::vector<GlyphQuad>& quads() const { return quads_; }
  int lineCount() const { return static_cast<int>(lines_.size()); }
  // Pen extent of each line (advances, not ink): the line's left edge and width.
  float lineLeft(int line) const { return lines_[static_cast<size_t>(line)].left; }
  float lineWidth(int line) const { return lines_[static_cast<size_t>(line)].width; }
  float baseline(int line) const { return lines_[static_cast<size_t>(line)].baseline; }
  // The block from the first line's ascent to the last line's descent, widest line across.
  Rect bounds() const { return bounds_; }

 private:
  struct Pen {
    const GlyphInfo* glyph;
    float x;  // from the line's start
  };
  struct Line {
    size_t begin, end;  // range in pens_
    float width = 0.0f, left = 0.0f, baseline = 0.0f;
  };
  std::vector<Pen> pens_;
  std::vector<Line> lines_;
  std::vector<GlyphQuad> quads_;
  Rect bounds_;
};

}  // namespace engine
