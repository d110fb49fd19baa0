#include "engine/ui/font_atlas.h"

#include <algorithm>

namespace engine {
namespace {
std::string gRegularPath = "/usr/share/fonts/truetype/dejavu/DejaVuSans.ttf";
std::string gBoldPath = "/usr/share/fonts/truetype/dejavu/DejaVuSans-Bold.ttf";
}  // namespace

void FontAtlas::setFontPaths(std::string regular, std::string bold) {
  gRegularPath = std::move(regular);
  gBoldPath = std::move(bold);
}

FontAtlas& FontAtlas::shared() {
  static FontAtlas atlas;
  return atlas;
}

FontAtlas::FontAtlas() {
  regular_.load(gRegularPath);
  if (!bold_.load(gBoldPath)) bold_.load(gRegularPath);
  pack();
}

// Shelves of glyphs sorted by height, one texel apart so that filtering never bleeds.
void FontAtlas::pack() {
  std::vector<GlyphInfo*> order;
  for (Font* f : {&regular_, &bold_}) {
    for (GlyphInfo& g : f->glyphs()) {
      if (g.width > 0) order.push_back(&g);
    }
  }
  std::stable_sort(order.begin(), order.end(), [](const GlyphInfo* a, const GlyphInfo* b) { return a->height > b->height; });
  int x = 1, y = 1, shelf = 0;
  for (GlyphInfo* g : order) {
    if (x + g->width + 1 > kWidth) {
      x = 1;
      y += shelf + 1;
      shelf = 0;
    }
    g->atlasX = x;
    g->atlasY = y;
    x += g->width + 1;
    shelf = std::max(shelf, g->height);
  }
  height_ = std::max(8, (y + shelf + 1 + 7) / 8 * 8);
  const float w = static_cast<float>(kWidth), h = static_cast<float>(height_);
  for (GlyphInfo* g : order) {
    g->u0 = static_cast<float>(g->atlasX) / w;
    g->u1 = static_cast<float>(g->atlasX + g->width) / w;
    g->v0 = static_cast<float>(g->atlasY + g->height) / h;  // the box's bottom is the cell's last row
    g->v1 = static_cast<float>(g->atlasY) / h;
  }
}

const std::vector<uint8_t>& FontAtlas::pixels() {
  if (pixels_.empty()) {
    pixels_.assign(static_cast<size_t>(kWidth) * static_cast<size_t>(height_), 0);
    for (const Font* f : {&regular_, &bold_}) {
      for (const GlyphInfo& g : f->glyphs()) f->renderGlyph(g, pixels_.data(), kWidth);
    }
  }
  return pixels_;
}

}  // namespace engine
