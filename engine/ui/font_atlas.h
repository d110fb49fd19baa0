#pragma once
// The UI fonts and one single-channel texture image holding the distance fields of all their
// glyphs, so that every label (and every shape) draws in a single batch.
//
// The shared atlas loads DejaVu Sans and DejaVu Sans Bold on first use (metrics and packing
// only, a few milliseconds); the image itself is rendered when the renderer first asks for it.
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

  const Font& font(FontFace face) const { return face == FontFace::Bold ? bold_ : regular_; }
  int width() const { return kWidth; }
  int height() const { return height_; }
  // The image: width() x height() bytes, rows top-down. Renders on the first call (about a
  // quarter of a second); the reference stays valid for the program's life.
  const std::vector<uint8_t>& pixels();

 private:
  FontAtlas();
  void pack();

  Font regular_, bold_;
  int height_ = 0;
  std::vector<uint8_t> pixels_;
};

}  // namespace engine
