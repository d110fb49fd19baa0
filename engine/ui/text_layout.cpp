/*
 * Lays text out in two passes. The first decodes it into pens, positioned from their line's start,
 * and splits lines at newlines and, when wrapping, at spaces. The second aligns the lines and
 * their block in the box and emits the glyph quads.
 */
#include "engine/ui/text_layout.h"

#include <algorithm>

#include "engine/ui/font.h"

namespace engine {

void TextLayout::build(const Font& font, std::string_view utf8, const TextStyle& style, Vec2 boxSize) {
  pens_.clear();
  lines_.clear();
  quads_.clear();
  const float size = style.size;
  size_t lineStart = 0;
  size_t lastSpace = SIZE_MAX;  // the last space on this line, where a wrap may break
  float x = 0.0f, widthAtSpace = 0.0f;
  const GlyphInfo* prev = nullptr;
  auto endLine = [&](size_t end, float width, size_t nextBegin) {
    lines_.push_back(Line{lineStart, end, width});
    lineStart = nextBegin;
    lastSpace = SIZE_MAX;
  };

  for (size_t i = 0; i < utf8.size();) {
    const uint32_t cp = decodeUtf8(utf8, i);
    if (cp == '\n') {
      // A newline gets no pen, so the next line begins at the index where this one ends.
      endLine(pens_.size(), x, pens_.size());
      x = 0.0f;
      prev = nullptr;
      continue;
    }
    const GlyphInfo* g = font.glyph(cp);
    if (!g) continue;
    if (prev) x += font.kerning(*prev, *g) * size;
    // With no space on the line yet, a long word runs past the box unbroken.
    if (style.wrap && cp != ' ' && lastSpace != SIZE_MAX && x + g->advance * size > boxSize.x) {
      // Break at the last space: the words after it start the next line.
      const float shift = lastSpace + 1 < pens_.size() ? pens_[lastSpace + 1].x : x;
      // The space belongs to neither line. For "a bc" with advances of 10 in a box 35 wide, c at
      // 30 overflows: the first line keeps width 10, b shifts from 20 to 0 and x drops from 30 to
      // 10.
      endLine(lastSpace, widthAtSpace, lastSpace + 1);
      for (size_t k = lineStart; k < pens_.size(); ++k) pens_[k].x -= shift;
      x -= shift;
    }
    if (cp == ' ') {
      lastSpace = pens_.size();
      widthAtSpace = x;
    }
    pens_.push_back(Pen{g, x});
    x += g->advance * size;
    prev = g;
  }
  // Runs even for empty text, so lines_.size() - 1 below cannot wrap around.
  endLine(pens_.size(), x, pens_.size());

  // The block runs from the first line's ascent to the last line's descent.
  const float lineStep = font.lineHeight() * size * style.lineSpacing;
  const float ascent = font.ascent() * size;
  const float blockHeight = (font.ascent() - font.descent()) * size + lineStep * static_cast<float>(lines_.size() - 1);
  const int v = verticalIndex(style.alignment), h = horizontalIndex(style.alignment);
  // Measured upwards from the box's bottom: a block of 40 centred in 100 has its top at 70,
  // leaving 30 on both sides.
  const float top = v == 0 ? boxSize.y : v == 1 ? (boxSize.y + blockHeight) * 0.5f : blockHeight;
  float left = boxSize.x, right = 0.0f;
  for (size_t n = 0; n < lines_.size(); ++n) {
    Line& line = lines_[n];
    line.left = h == 0 ? 0.0f : h == 1 ? (boxSize.x - line.width) * 0.5f : boxSize.x - line.width;
    line.baseline = top - ascent - lineStep * static_cast<float>(n);
    left = std::min(left, line.left);
    right = std::max(right, line.left + line.width);
    for (size_t k = line.begin; k < line.end; ++k) {
      const GlyphInfo& g = *pens_[k].glyph;
      if (g.width == 0) continue;
      const float gx = line.left + pens_[k].x;
      quads_.push_back(GlyphQuad{Rect{gx + g.x0 * size, line.baseline + g.y0 * size, (g.x1 - g.x0) * size,
                                      (g.y1 - g.y0) * size},
                                 g.u0, g.v0, g.u1, g.v1});
    }
  }
  bounds_ = Rect{std::min(left, right), top - blockHeight, std::max(right - left, 0.0f), blockHeight};
}

}  // namespace engine
