/*
 * Packs the glyphs of a regular and a bold font into one texture of fixed width and makes its
 * image on demand. The constructor loads the fonts and packs them, which gives each glyph its cell
 * and settles the height. pixels() then fills the image once, from the cache file if its key
 * matches, else by rendering on several threads. Font paths therefore count only if set before
 * shared() is first called.
 */
#include "engine/ui/font_atlas.h"

#include <algorithm>
#include <cstring>
#include <thread>

#include "engine/ui/font_atlas_cache.h"

namespace engine {
namespace {
std::string gRegularPath = "/usr/share/fonts/truetype/dejavu/DejaVuSans.ttf";
std::string gBoldPath = "/usr/share/fonts/truetype/dejavu/DejaVuSans-Bold.ttf";
std::string gCacheFile;

// FNV-1a over 64-bit words: a few hundred microseconds for both fonts.
struct Hash {
  uint64_t h = 1469598103934665603ull;
  void word(uint64_t w) {
    h ^= w;
    h *= 1099511628211ull;
  }
  void bytes(const uint8_t* p, size_t n) {
    size_t i = 0;
    for (; i + 8 <= n; i += 8) {
      uint64_t w;
      std::memcpy(&w, p + i, 8);
      word(w);
    }
    uint64_t tail = 0;
    // The last 0 to 7 bytes, padded with zeros. Mixing in the length keeps inputs apart that
    // differ only in trailing zeros.
    std::memcpy(&tail, p + i, n - i);
    word(tail ^ n);
  }
};

}  // namespace

void FontAtlas::setFontPaths(std::string regular, std::string bold) {
  gRegularPath = std::move(regular);
  gBoldPath = std::move(bold);
}

void FontAtlas::setCacheFile(std::string path) { gCacheFile = std::move(path); }

FontAtlas& FontAtlas::shared() {
  static FontAtlas atlas;
  return atlas;
}

FontAtlas::FontAtlas() {
  regular_.load(gRegularPath);
  // Without a bold file, bold text uses the regular shapes.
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
  // Stable, so equal heights keep their order and the same fonts pack the same way, as the cache
  // key requires.
  std::stable_sort(order.begin(), order.end(), [](const GlyphInfo* a, const GlyphInfo* b) { return a->height > b->height; });
  int x = 1, y = 1, shelf = 0;
  for (GlyphInfo* g : order) {
    // A glyph 30 wide at x = 1 puts the next at 32; one that would not leave a free column at the
    // right edge opens a new shelf.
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
  // Rounded up to a multiple of 8, with a free row at the bottom: y = 401 and shelf = 33 need 435
  // rows and get 440.
  height_ = std::max(8, (y + shelf + 1 + 7) / 8 * 8);
  const float w = static_cast<float>(kWidth), h = static_cast<float>(height_);
  for (GlyphInfo* g : order) {
    g->u0 = static_cast<float>(g->atlasX) / w;
    g->u1 = static_cast<float>(g->atlasX + g->width) / w;
    g->v0 = static_cast<float>(g->atlasY + g->height) / h;  // the box's bottom is the cell's last row
    g->v1 = static_cast<float>(g->atlasY) / h;
  }
}

uint64_t FontAtlas::cacheKey() const {
  Hash hash;
  hash.word(kAtlasCacheVersion);
  hash.word(static_cast<uint64_t>(Font::kBakePixelsPerEm * 1000.0f));
  hash.word(Font::kPadding);
  for (const Font* f : {&regular_, &bold_}) {
    hash.bytes(f->fileData().data(), f->fileData().size());
    for (const GlyphInfo& g : f->glyphs()) {
      // The fields stay apart as long as atlasY is below 65536.
      hash.word(static_cast<uint64_t>(g.index) << 32 | static_cast<uint32_t>(g.atlasX) << 16 | static_cast<uint32_t>(g.atlasY));
      hash.word(static_cast<uint64_t>(g.width) << 32 | static_cast<uint32_t>(g.height));
    }
  }
  return hash.h;
}

// Cells do not overlap, so threads fill disjoint bytes of the image.
void FontAtlas::render() {
  pixels_.assign(static_cast<size_t>(kWidth) * static_cast<size_t>(height_), 0);
  std::vector<std::pair<const Font*, const GlyphInfo*>> work;
  for (const Font* f : {&regular_, &bold_}) {
    for (const GlyphInfo& g : f->glyphs()) {
      if (g.width > 0) work.emplace_back(f, &g);
    }
  }
  // hardware_concurrency() may return 0 when the count is unknown; the clamp makes that 1.
  const unsigned threads = std::clamp(std::thread::hardware_concurrency(), 1u, 8u);
  auto part = [&](unsigned k) {
    // Takes every threads-th glyph, so with four threads part 1 renders 1, 5, 9 and so on.
    for (size_t i = k; i < work.size(); i += threads) work[i].first->renderGlyph(*work[i].second, pixels_.data(), kWidth);
  };
  std::vector<std::thread> pool;
  for (unsigned k = 1; k < threads; ++k) pool.emplace_back(part, k);
  // The calling thread does the first share itself.
  part(0);
  for (std::thread& t : pool) t.join();
}

const std::vector<uint8_t>& FontAtlas::pixels() {
  if (pixels_.empty()) {
    const uint64_t key = gCacheFile.empty() ? 0 : cacheKey();
    // A failed read leaves pixels_ empty and render() fills it.
    fromCache_ = !gCacheFile.empty() && readAtlasCache(gCacheFile, key, kWidth, height_, pixels_);
    if (!fromCache_) {
      render();
      if (!gCacheFile.empty()) writeAtlasCache(gCacheFile, key, kWidth, height_, pixels_);
    }
  }
  return pixels_;
}

}  // namespace engine
