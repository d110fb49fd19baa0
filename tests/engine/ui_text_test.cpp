// Text without GL: measuring, the nine alignments, lines and wrapping, and labels that rebuild
// their glyphs only when something they depend on changed; the atlas image's cache file.
#include <gtest/gtest.h>

#include <filesystem>

#include "engine/core/world.h"
#include "engine/ui/font_atlas.h"
#include "engine/ui/font_atlas_cache.h"
#include "engine/ui/text.h"
#include "engine/ui/text_layout.h"

using namespace engine;

namespace {

// The font belongs to the shared atlas, so the tests borrow it and measure with the same metrics.
const Font& regular() { return FontAtlas::shared().font(FontFace::Regular); }

// Checks relations between widths rather than exact ones, so it does not depend on one font file.
// The bounds for "Hello" at size 10 allow an average advance of 0.4 to 0.8 of the font size per
// letter.
TEST(UiText, MeasuresWithTheFontsAdvances) {
  const Font& f = regular();
  ASSERT_TRUE(f.loaded());
  const float hello = f.measure("Hello", 10);
  EXPECT_GT(hello, 20.0f);
  EXPECT_LT(hello, 40.0f);
  EXPECT_FLOAT_EQ(f.measure("Hello", 20), 2 * hello);
  EXPECT_FLOAT_EQ(f.measure("Hi\nHello\nOK", 10), hello) << "the widest line";
  EXPECT_LT(f.measure("iiii", 10), f.measure("WWWW", 10));
  EXPECT_GT(FontAtlas::shared().font(FontFace::Bold).measure("Hello", 10), hello);
  // Characters outside the font's set show as '?'; UTF-8 symbols inside it are found.
  EXPECT_FLOAT_EQ(f.measure("\xE4\xB8\xAD", 10), f.measure("?", 10));
  EXPECT_NE(f.measure("\xE2\x82\xAC", 10), f.measure("?", 10));  // euro sign
}

TEST(UiText, NineAlignmentsPlaceTheBlockInTheBox) {
  const Font& f = regular();
  const Vec2 box(300, 100);
  TextLayout reference;
  // Upper left is the base case: its left is 0 and its top is the box's full height, so the other
  // placements can be written as offsets from it.
  reference.build(f, "Ready", TextStyle{24, TextAlign::UpperLeft}, box);
  const float width = f.measure("Ready", 24);
  // Descent is subtracted because it is negative, lying below the baseline.
  const float blockHeight = (f.ascent() - f.descent()) * 24;
  ASSERT_EQ(reference.lineCount(), 1);
  EXPECT_NEAR(reference.lineWidth(0), width, 1e-3f);

  // Left, centre and right, then top, middle and bottom, with y growing upwards. A width of 60
  // would give lefts of 0, 120 and 240.
  const float lefts[] = {0, (300 - width) / 2, 300 - width};
  const float tops[] = {100, 50 + blockHeight / 2, blockHeight};
  // Relies on the nine TextAlign values running from 0 to 8.
  for (int a = 0; a < 9; ++a) {
    const auto align = static_cast<TextAlign>(a);
    SCOPED_TRACE(a);
    TextLayout t;
    t.build(f, "Ready", TextStyle{24, align}, box);
    const float dx = lefts[horizontalIndex(align)], top = tops[verticalIndex(align)];
    EXPECT_NEAR(t.lineLeft(0), dx, 1e-3f);
    EXPECT_NEAR(t.bounds().y + t.bounds().height, top, 1e-3f);
    EXPECT_NEAR(t.baseline(0), top - f.ascent() * 24, 1e-3f);
    // Every glyph moves with the block.
    ASSERT_EQ(t.quads().size(), reference.quads().size());
    const float dy = top - 100;
    for (size_t i = 0; i < t.quads().size(); ++i) {
      EXPECT_NEAR(t.quads()[i].box.x, reference.quads()[i].box.x + dx, 1e-3f);
      EXPECT_NEAR(t.quads()[i].box.y, reference.quads()[i].box.y + dy, 1e-3f);
    }
  }
}

TEST(UiText, LinesAreAlignedOneByOneAndWrapAtSpaces) {
  const Font& f = regular();
  TextLayout t;
  t.build(f, "Level Complete\nReward 500", TextStyle{30, TextAlign::MiddleCenter}, Vec2(600, 200));
  ASSERT_EQ(t.lineCount(), 2);
  // Each line is centred by its own width; centring the block as a whole would give the shorter
  // line the wrong left edge.
  for (int i = 0; i < 2; ++i) EXPECT_NEAR(t.lineLeft(i), (600 - t.lineWidth(i)) / 2, 1e-3f);
  EXPECT_NEAR(t.baseline(0) - t.baseline(1), f.lineHeight() * 30, 1e-3f);
  EXPECT_NEAR(t.bounds().y + t.bounds().height / 2, 100, 1e-3f);

  const char* body = "Awarded Cash is $5000 for the promotion";
  TextLayout wrapped;
  wrapped.build(f, body, TextStyle{24, TextAlign::UpperLeft, true}, Vec2(180, 300));
  EXPECT_GE(wrapped.lineCount(), 3);
  // Spaces make no quad, and the text is plain ASCII with one byte to a character, so the count of
  // other bytes is the number of glyphs expected: 33 here.
  int inked = 0;
  for (const char* c = body; *c; ++c) inked += *c != ' ';
  EXPECT_EQ(static_cast<int>(wrapped.quads().size()), inked) << "no glyph lost or doubled";
  for (int i = 0; i < wrapped.lineCount(); ++i) {
    SCOPED_TRACE(i);
    EXPECT_LE(wrapped.lineWidth(i), 180.0f);
    EXPECT_GT(wrapped.lineWidth(i), 0.0f);
  }
  // A glyph's box may begin a little left of its pen position, so up to 4.8 units are allowed.
  for (const GlyphQuad& q : wrapped.quads()) EXPECT_GE(q.box.x, -0.2f * 24) << "a wrapped line starts at the left";
  TextLayout unwrapped;
  unwrapped.build(f, body, TextStyle{24, TextAlign::UpperLeft, false}, Vec2(180, 300));
  // With wrapping off the same text stays on one line, even though it is wider than the 180-unit
  // box.
  EXPECT_EQ(unwrapped.lineCount(), 1);
}

TEST(UiText, GlyphsAreRebuiltOnlyWhenTheLabelChanges) {
  World world;
  auto* label = world.createObject("label")->addComponent<Text>();
  label->setText("Cash $0");
  const Font& f = regular();
  struct Step {
    const char* name;
    void (*change)(Text&);
    Vec2 box;
    // The running total since the label was made, not the builds of this step. The steps therefore
    // depend on their order, and one inserted in the middle shifts the totals after it.
    uint32_t builds;
  };
  const Step steps[] = {
      {"first use", [](Text&) {}, {200, 50}, 1},
      {"nothing changed", [](Text&) {}, {200, 50}, 1},
      {"the same text set again", [](Text& t) { t.setText("Cash $0"); }, {200, 50}, 1},
      {"new text", [](Text& t) { t.setText("Cash $500"); }, {200, 50}, 2},
      {"resized rect", [](Text&) {}, {240, 50}, 3},
      {"font size", [](Text& t) { t.fontSize = 30; }, {240, 50}, 4},
      {"alignment", [](Text& t) { t.alignment = TextAlign::LowerRight; }, {240, 50}, 5},
      {"text written past setText", [](Text& t) { t.text = "Cash $900"; }, {240, 50}, 6},
      {"steady again", [](Text&) {}, {240, 50}, 6},
  };
  for (const Step& s : steps) {
    SCOPED_TRACE(s.name);
    s.change(*label);
    const TextLayout& glyphs = label->glyphs(f, s.box);
    // Read after glyphs(), because that call is where a rebuild happens; changing a field alone
    // does not raise the count.
    EXPECT_EQ(label->glyphBuilds(), s.builds);
    EXPECT_FALSE(glyphs.quads().empty());
  }
}

}  // namespace

TEST(UiText, AtlasCacheGivesBackOnlyAnImageOfTheSameKeyAndSize) {
  const std::string file = ::testing::TempDir() + "/ui_text_atlas.cache";
  // One byte per pixel, 1024 in all.
  std::vector<uint8_t> image(64 * 16);
  // The cast keeps the low byte, so index 37 gives 259 and stores 3. Neighbouring rows differ, so
  // a shifted image would not compare equal.
  for (size_t i = 0; i < image.size(); ++i) image[i] = static_cast<uint8_t>(i * 7);
  writeAtlasCache(file, 42, 64, 16, image);
  std::vector<uint8_t> back;
  ASSERT_TRUE(readAtlasCache(file, 42, 64, 16, back));
  EXPECT_EQ(back, image);
  // Other fonts or settings, another size: made again, never drawn from a stale image.
  EXPECT_FALSE(readAtlasCache(file, 43, 64, 16, back));
  EXPECT_FALSE(readAtlasCache(file, 42, 64, 8, back));
  // back held the good image from the first read, so a refused read must also empty it.
  EXPECT_TRUE(back.empty());
  // A file cut short or with bytes after the image is refused, as is none at all.
  const std::filesystem::path path(file);
  // The key and size in the file still match, so the missing last byte is the one reason to refuse
  // it.
  std::filesystem::resize_file(path, std::filesystem::file_size(path) - 1);
  EXPECT_FALSE(readAtlasCache(file, 42, 64, 16, back));
  // The header says 64x8, or 512 bytes, but 1024 are written. Key and size match the read below,
  // which leaves the extra 512 bytes as the cause of the refusal.
  writeAtlasCache(file, 42, 64, 8, image);
  EXPECT_FALSE(readAtlasCache(file, 42, 64, 8, back));
  std::filesystem::remove(path);
  EXPECT_FALSE(readAtlasCache(file, 42, 64, 16, back));
  // No temporary file may be left beside the cache after the writes.
  EXPECT_FALSE(std::filesystem::exists(file + ".tmp"));
}
