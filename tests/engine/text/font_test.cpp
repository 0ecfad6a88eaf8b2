/*
 * Checks font loading, metrics, rasterizing and shaping, mostly on face 2 of the packaged CJK
 * collection. Characters are first mapped to glyph numbers, which the rasterizer turns into
 * coverage bitmaps at a pixel size. Shaping takes whole texts instead and gives advances in ems,
 * independent of any size.
 */
#include "engine/text/font.h"

#include <algorithm>
#include <functional>

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "engine/text/utf8.h"
#include "support/temp_dir.h"
#include "engine/text/text_fixture.h"

namespace {

using velnari_test::PackagedCjkFont;

TEST(Font, PackagedFaceTwoIsSimplifiedChineseAndCoversTheInterfaceTexts) {
  const engine::Font& font = *PackagedCjkFont();
  EXPECT_EQ(font.familyName(), "Noto Sans CJK SC");
  EXPECT_EQ(font.face(), 2);
  EXPECT_EQ(font.faceCount(), 10);
  // Covers ideographs, Latin letters, digits and punctuation, so a text mixing them needs no
  // second font.
  for (const char* text : {"点击录音", "Record", "Hello 你好", "0123456789.,!?"})
    for (char32_t c : engine::DecodeUtf8(text))
      EXPECT_NE(font.GlyphFor(c), engine::kMissingGlyph) << text << ": U+" << std::hex << std::uint32_t(c);
  EXPECT_EQ(font.GlyphFor(U'\U0010FFFD'), engine::kMissingGlyph);  // private use: in no font of ours
}

TEST(Font, MetricsPlaceTheBaselineInsideTheLine) {
  const engine::FontMetrics& m = PackagedCjkFont()->metrics();
  // Values are in ems with up positive, so the descender, which lies below the baseline, is
  // negative.
  EXPECT_GT(m.ascender, 0.7f);
  EXPECT_LT(m.descender, -0.1f);
  EXPECT_GE(m.lineHeight(), 1.0f);
  EXPECT_LT(m.lineHeight(), 2.0f);
}

TEST(Font, RasterizesGlyphsAboveTheBaselineAtTheirSize) {
  const engine::Font& font = *PackagedCjkFont();
  const engine::GlyphBitmap h = font.Rasterize(font.GlyphFor(U'H'), 40);
  ASSERT_FALSE(h.coverage.empty());
  EXPECT_EQ(h.coverage.size(), std::size_t(h.width) * h.height);
  // A capital is about 0.73 em high: 29.2 pixels at size 40, with 2 pixels allowed for rounding
  // and antialiasing.
  EXPECT_NEAR(h.height, 0.73 * 40, 2);  // the cap height sits on the baseline
  // top counts the rows from the baseline up to the bitmap's upper edge, so top equal to height
  // puts the lower edge on the baseline.
  EXPECT_EQ(h.top, h.height);
  EXPECT_EQ(*std::max_element(h.coverage.begin(), h.coverage.end()), 255);  // stems are solid

  const engine::GlyphBitmap ideograph = font.Rasterize(font.GlyphFor(U'点'), 40);
  EXPECT_GT(ideograph.height, h.height);
  EXPECT_GT(ideograph.top, 0);
  EXPECT_LT(ideograph.top - ideograph.height, 0);  // it reaches below the baseline

  EXPECT_TRUE(font.Rasterize(font.GlyphFor(U' '), 40).coverage.empty());
  // Sizes above 256 are held to 256, so an absurd request cannot demand an enormous bitmap.
  EXPECT_EQ(font.Rasterize(font.GlyphFor(U'H'), 100000).height, font.Rasterize(font.GlyphFor(U'H'), 256).height);
}

TEST(Font, RefusesWhatItCannotOpen) {
  velnari_test::TempDir dir;
  const auto junk = dir.Write("junk.ttf", "not a font at all, only words");
  // Each message must name the file or the given name as well as the reason. Faces count from 0,
  // so 10 is the first index past the end of a collection of ten.
  const struct {
    const char* name;
    std::function<void()> open;
    const char* says;
  } cases[] = {
      {"a missing file", [&] { engine::Font::Open(dir / "missing.ttf"); }, "missing.ttf: cannot be read"},
      {"a file of text", [&] { engine::Font::Open(junk); }, "junk.ttf: is not a font file"},
      {"bytes of text", [] { engine::Font::FromBytes("words", {'a', 'b', 'c'}); }, "words: is not a font file"},
      {"no bytes", [] { engine::Font::FromBytes("nothing", {}); }, "nothing: is not a font file"},
      {"a face past the last", [] { engine::Font::Open(VELNARI_TEST_FONT, 10); }, "has 10 faces (0 to 9), so there is no face 10"},
      {"a negative face", [] { engine::Font::Open(VELNARI_TEST_FONT, -1); }, "so there is no face -1"},
  };
  for (const auto& c : cases) {
    try {
      c.open();
      ADD_FAILURE() << c.name << " opened";
    } catch (const engine::FontError& e) {
      EXPECT_THAT(e.what(), testing::HasSubstr(c.says)) << c.name;
    }
  }
}

TEST(Font, ShapesKerningAndKeepsEveryCharacterInAClusterOfItsOwn) {
  const engine::Font& font = *PackagedCjkFont();
  const std::u32string text = U"AVA 你好";
  const std::vector<engine::ShapedGlyph> shaped = font.Shape(text);
  // Six characters must give six glyphs, with clusters 0 to 5 pointing back at the characters they
  // came from. A ligature or a merged cluster would break that.
  ASSERT_EQ(shaped.size(), text.size());
  for (std::size_t i = 0; i < shaped.size(); ++i) EXPECT_EQ(shaped[i].cluster, i);
  // "AV" is kerned closer than "A" and "V" apart.
  const float a = font.Shape(std::u32string(U"A"))[0].advance;
  EXPECT_LT(shaped[0].advance, a);
  // Index 4 is the first ideograph, after "AVA" and the space.
  EXPECT_NEAR(shaped[4].advance, 1.0f, 1e-3f);  // an ideograph is one em wide
}

}  // namespace
