#pragma once
// The UI fonts and one single-channel texture image holding the distance fields of all their
// glyphs, so that every label (and every shape) draws in a single batch.
//
// The shared atlas loads DejaVu Sans and DejaVu Sans Bold on first use (metrics and packing
// only, a few milliseconds); the image itself is made when the renderer first asks for it: read
// from the cache file when one is set and matches these fonts, else rendered (about a quarter of
// a second on one core, spread over the machine's cores) and written to the cache file.
#include <cstdint>
#include <string>
#include <vector>

#include "engine/ui/font.h"

namespace engine {

enum class FontFace { Regular, Bold };

class FontAtlas {
 public:
  static constexpr int kWidth = 1024;

  static FontAtlas& shared();
  // Font files to use instead of the defaults (a phone's bundled copies); before the first use.
  static void setFontPaths(std::string regular, std::string bold);
  // Where the rendered image is kept between runs; empty (the default): nowhere. Before pixels().
  static void setCacheFile(std::string path);

  const Font& font(FontFace face) const { return face == FontFace::Bold ? bold_ : regular_; }
  int width() const { return kWidth; }
  int height() const { return height_; }
  // The image: width() x height() bytes, rows top-down. Made on the first call; the reference
  // stays valid for the program's life.
  const std::vector<uint8_t>& pixels();
  // Whether the last pixels() call read the image from the cache file.
  bool loadedFromCache() const { return fromCache_; }
  // What identifies this image: the font files' bytes, the bake settings and the packing.
  uint64_t cacheKey() const;

 private:
  FontAtlas();
  void pack();
  void render();

  Font regular_, bold_;
  int height_ = 0;
  bool fromCache_ = false;
  std::vector<uint8_t> pixels_;
};

}  // namespace engine
