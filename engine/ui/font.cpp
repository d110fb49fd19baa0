/*
 * Parses a TrueType file with stb_truetype, measures text in ems and renders distance images of
 * single glyphs. load() comes first and fills the glyph table; measure() then decodes the text,
 * looks up each codepoint through glyph() and adds advances and kerning. renderGlyph() needs the
 * atlas position of the glyph to be set by then. The table is sorted by codepoint, and glyph()
 * depends on that.
 */
#include "engine/ui/font.h"

#include <stb_truetype.h>

#include <algorithm>
#include <cstring>
#include <fstream>
#include <iterator>

#include "engine/core/log.h"

namespace engine {
namespace {

// Symbols beyond Latin-1 that labels use: bullet, ellipsis, euro, arrows, minus, star, check, cross.
constexpr uint32_t kExtraCodepoints[] = {0x2022, 0x2026, 0x20AC, 0x2190, 0x2191, 0x2192, 0x2193,
                                         0x2212, 0x2605, 0x2713, 0x2715};

// Leaves out the control characters, 0 to 31 and 127 to 159.
bool inSet(uint32_t cp) { return (cp >= 32 && cp < 127) || (cp >= 160 && cp < 256); }

}  // namespace

// Needs i < s.size(). At least one byte is consumed even on malformed input, so a loop over a
// string ends.
uint32_t decodeUtf8(std::string_view s, size_t& i) {
  const auto byte = [&](size_t k) { return static_cast<uint8_t>(s[k]); };
  const uint8_t b0 = byte(i++);
  if (b0 < 0x80) return b0;
  // Continuation bytes that the lead byte announces; -1 is a continuation byte with no lead before
  // it.
  int extra = b0 >= 0xF0 ? 3 : b0 >= 0xE0 ? 2 : b0 >= 0xC0 ? 1 : -1;
  if (extra < 0 || i + static_cast<size_t>(extra) > s.size()) return 0xFFFD;
  // Keeps the payload bits of the lead byte. The euro sign, E2 82 AC, has extra = 2: 0xE2 & 0x0F
  // is 2, then 0x82, then 0x20AC.
  uint32_t cp = b0 & (0x3F >> extra);
  for (int k = 0; k < extra; ++k) {
    const uint8_t b = byte(i);
    // i stays on the offending byte, which is then decoded as a start of its own.
    if ((b & 0xC0) != 0x80) return 0xFFFD;
    cp = (cp << 6) | (b & 0x3F);
    ++i;
  }
  return cp;
}

Font::Font() { latin_.fill(-1); }
Font::~Font() = default;

bool Font::load(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  if (!in) {
    logError("font: cannot read ", path);
    return false;
  }
  // stb_truetype points into these bytes instead of copying them, so they must stay in place as
  // long as info_ is used.
  data_.assign(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
  auto info = std::make_unique<stbtt_fontinfo>();
  if (data_.empty() || !stbtt_InitFont(info.get(), data_.data(), stbtt_GetFontOffsetForIndex(data_.data(), 0))) {
    logError("font: not a TrueType font: ", path);
    return false;
  }
  // With 2048 units to the em this is 1/2048, so an advance of 1024 units becomes 0.5 em.
  emScale_ = stbtt_ScaleForMappingEmToPixels(info.get(), 1.0f);
  int ascent = 0, descent = 0, gap = 0;
  stbtt_GetFontVMetrics(info.get(), &ascent, &descent, &gap);
  ascent_ = static_cast<float>(ascent) * emScale_;
  descent_ = static_cast<float>(descent) * emScale_;
  lineGap_ = static_cast<float>(gap) * emScale_;

  glyphs_.clear();
  latin_.fill(-1);
  const float bake = kBakePixelsPerEm * emScale_;
  auto add = [&](uint32_t cp) {
    const int index = stbtt_FindGlyphIndex(info.get(), static_cast<int>(cp));
    // Index 0 means the font lacks the character; leaving it out makes glyph() fall back to '?'.
    // The space stays for its advance.
    if (index == 0 && cp != ' ') return;
    GlyphInfo g;
    g.codepoint = cp;
    g.index = index;
    int advance = 0, bearing = 0;
    stbtt_GetGlyphHMetrics(info.get(), index, &advance, &bearing);
    g.advance = static_cast<float>(advance) * emScale_;
    // The box of the distance image exactly as stbtt_GetGlyphSDF will make it.
    int ix0 = 0, iy0 = 0, ix1 = 0, iy1 = 0;
    stbtt_GetGlyphBitmapBoxSubpixel(info.get(), index, bake, bake, 0.0f, 0.0f, &ix0, &iy0, &ix1, &iy1);
    // A blank glyph keeps width 0, by which renderGlyph() skips it.
    if (ix0 != ix1 && iy0 != iy1) {
      ix0 -= kPadding;
      iy0 -= kPadding;
      ix1 += kPadding;
      iy1 += kPadding;
      g.width = ix1 - ix0;
      g.height = iy1 - iy0;
      g.x0 = static_cast<float>(ix0) / kBakePixelsPerEm;
      g.x1 = static_cast<float>(ix1) / kBakePixelsPerEm;
      // The sign flip swaps the edges: padded rows -30 to 5 give y0 = -0.125 and y1 = 0.75.
      g.y0 = -static_cast<float>(iy1) / kBakePixelsPerEm;  // bitmap rows grow downwards
      g.y1 = -static_cast<float>(iy0) / kBakePixelsPerEm;
    }
    if (cp < 256) latin_[cp] = static_cast<int16_t>(glyphs_.size());
    glyphs_.push_back(g);
  };
  for (uint32_t cp = 0; cp < 256; ++cp) {
    if (inSet(cp)) add(cp);
  }
  // New symbols must keep kExtraCodepoints increasing, or the binary search in glyph() misses
  // entries.
  for (uint32_t cp : kExtraCodepoints) add(cp);
  // Set last, so a first load that fails leaves loaded() false.
  info_ = std::move(info);
  return true;
}

const GlyphInfo* Font::glyph(uint32_t cp) const {
  if (cp < 256) {
    if (latin_[cp] >= 0) return &glyphs_[static_cast<size_t>(latin_[cp])];
  } else {
    // The extra symbols sit after the Latin-1 block, in increasing order.
    auto it = std::lower_bound(glyphs_.begin(), glyphs_.end(), cp,
                               [](const GlyphInfo& g, uint32_t c) { return g.codepoint < c; });
    if (it != glyphs_.end() && it->codepoint == cp) return &*it;
  }
  // Recurses once at most, since '?' itself ends in null.
  return cp == '?' ? nullptr : glyph('?');
}

float Font::kerning(const GlyphInfo& left, const GlyphInfo& right) const {
  if (!info_) return 0.0f;
  return static_cast<float>(stbtt_GetGlyphKernAdvance(info_.get(), left.index, right.index)) * emScale_;
}

float Font::measure(std::string_view utf8, float size) const {
  float widest = 0.0f, x = 0.0f;
  const GlyphInfo* prev = nullptr;
  for (size_t i = 0; i < utf8.size();) {
    const uint32_t cp = decodeUtf8(utf8, i);
    if (cp == '\n') {
      widest = std::max(widest, x);
      x = 0.0f;
      // No kerning across a line break.
      prev = nullptr;
      continue;
    }
    const GlyphInfo* g = glyph(cp);
    if (!g) continue;
    if (prev) x += kerning(*prev, *g);
    x += g->advance;
    prev = g;
  }
  return std::max(widest, x) * size;
}

void Font::renderGlyph(const GlyphInfo& g, uint8_t* atlas, int stride) const {
  if (!info_ || g.width == 0) return;
  int w = 0, h = 0, xoff = 0, yoff = 0;
  // The outline has the value 128 and each pixel of distance changes it by 25.6, so it falls to 0
  // at 5 pixels outside, just the padding.
  uint8_t* sdf = stbtt_GetGlyphSDF(info_.get(), kBakePixelsPerEm * emScale_, g.index, kPadding, 128,
                                   128.0f / kPadding, &w, &h, &xoff, &yoff);
  if (!sdf) return;
  // Never copies past the cell, even if the image came out larger than the box computed in load().
  const int cw = std::min(w, g.width), ch = std::min(h, g.height);
  for (int row = 0; row < ch; ++row) {
    std::memcpy(atlas + static_cast<size_t>(g.atlasY + row) * static_cast<size_t>(stride) + static_cast<size_t>(g.atlasX),
                sdf + static_cast<size_t>(row) * static_cast<size_t>(w), static_cast<size_t>(cw));
  }
  stbtt_FreeSDF(sdf, nullptr);
}

}  // namespace engine
