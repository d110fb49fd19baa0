#pragma once
// A TrueType font for UI text (stb_truetype): metrics of a fixed set of characters (printable
// ASCII, Latin-1 and a few symbols) and the signed-distance images of their glyphs. Measuring and
// laying out text needs only the metrics; the images are rendered once, into a FontAtlas.
//
// Units: metrics are in ems (multiply by the font size); glyph boxes are y-up, relative to the
// pen on the baseline, and include the distance-field padding.
#include <array>
#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

struct stbtt_fontinfo;

namespace engine {

struct GlyphInfo {
  uint32_t codepoint = 0;
  int index = 0;          // the font's glyph index
  float advance = 0.0f;   // ems
  float x0 = 0.0f, y0 = 0.0f, x1 = 0.0f, y1 = 0.0f;  // ems; empty for blanks
  // The glyph's cell in its atlas (texels, rows top-down), set by FontAtlas; empty for blanks.
  int atlasX = 0, atlasY = 0, width = 0, height = 0;
  // Normalised texture coordinates of the box's lower-left and upper-right corners.
  float u0 = 0.0f, v0 = 0.0f, u1 = 0.0f, v1 = 0.0f;
};

class Font {
 public:
  // Pixels per em and padding (pixels) of the distance images: large enough that titles scaled
  // up for a phone stay sharp, small enough to render every glyph in about a tenth of a second.
  static constexpr float kBakePixelsPerEm = 40.0f;
  static constexpr int kPadding = 5;

  Font();
  ~Font();
  Font(const Font&) = delete;
  Font& operator=(const Font&) = delete;

  // Reads the file and the metrics; false (logged) when it cannot be read or parsed.
  bool load(const std::string& path);
  bool loaded() const { return info_ != nullptr; }

  float ascent() const { return ascent_; }    // ems above the baseline
  float descent() const { return descent_; }  // ems below it (negative)
  float lineGap() const { return lineGap_; }
  // Baseline to baseline, ems.
  float lineHeight() const { return ascent_ - descent_ + lineGap_; }

  // The glyph for a codepoint; characters outside the set give '?' (null only if even that is
  // missing or nothing is loaded).
  const GlyphInfo* glyph(uint32_t codepoint) const;
  // Extra advance between two glyphs, ems.
  float kerning(const GlyphInfo& left, const GlyphInfo& right) const;
  // The width of the widest line ('\n' separates lines), in the units of `size`.
  float measure(std::string_view utf8, float size) const;

  std::vector<GlyphInfo>& glyphs() { return glyphs_; }
  const std::vector<GlyphInfo>& glyphs() const { return glyphs_; }
  // Renders the glyph's distance image into its atlas cell (rows top-down, `stride` bytes apart).
  // Safe to call for different glyphs from several threads at once.
  void renderGlyph(const GlyphInfo& g, uint8_t* atlas, int stride) const;
  // The font file's bytes, as read.
  const std::vector<uint8_t>& fileData() const { return data_; }

 private:
  std::vector<uint8_t> data_;
  std::unique_ptr<stbtt_fontinfo> info_;
  float emScale_ = 0.0f;  // font units to ems
  float ascent_ = 0.0f, descent_ = 0.0f, lineGap_ = 0.0f;
  std::vector<GlyphInfo> glyphs_;
  std::array<int16_t, 256> latin_{};  // codepoint -> index in glyphs_, -1 when absent
};

// Decodes one UTF-8 character at `i` and advances past it; malformed bytes read as U+FFFD.
uint32_t decodeUtf8(std::string_view s, size_t& i);

}  // namespace engine
