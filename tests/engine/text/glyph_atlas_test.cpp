/*
 * Checks the atlas that packs rasterized glyphs into texture pages. Find places a glyph or returns
 * the place it already has, and Upload brings the page textures up to date. When room runs out the
 * atlas grows its page, then adds pages, then empties itself and starts again. Its generation
 * number tells holders of old texture coordinates that these no longer hold. The tests compare
 * page texels with freshly rasterized bitmaps, so a glyph that was misplaced or overwritten is
 * found.
 */
#include "engine/text/glyph_atlas.h"

#include <cmath>
#include <stdexcept>
#include <string>
#include <tuple>

#include <gtest/gtest.h>

#include "engine/text/text_fixture.h"
#include "engine/text/text_layout.h"
#include "engine/text/utf8.h"

namespace {

using engine::AtlasGlyph;
using engine::GlyphAtlas;
using velnari_test::PackagedCjkFont;

// Pages hold four bytes a texel with coverage in the fourth. On a page 32 wide, texel (1, 2) has
// its alpha at (2 * 32 + 1) * 4 + 3 = 263.
std::uint8_t AlphaAt(const engine::Texture& page, int x, int y) {
  return page.pixels()[(std::size_t(y) * page.width() + x) * 4 + 3];
}

/// Whether the page holds the glyph's bitmap at its place (top row
/// highest) inside a clear border of one texel.
::testing::AssertionResult HoldsBitmap(const GlyphAtlas& atlas, const AtlasGlyph& g, std::uint32_t glyph, int pixels) {
  const engine::GlyphBitmap bitmap = PackagedCjkFont()->Rasterize(glyph, pixels);
  // The sizes must match before the loop below, which indexes the bitmap's coverage with the
  // placed glyph's width and height.
  if (!g.drawn() || g.width != bitmap.width || g.height != bitmap.height)
    return ::testing::AssertionFailure() << "glyph " << glyph << " is not placed at its size";
  const engine::Texture& page = *atlas.page(g.page);
  // Running from -1 to the size inclusive takes in the ring of border texels around the glyph.
  for (int y = -1; y <= g.height; ++y)
    for (int x = -1; x <= g.width; ++x) {
      const int tx = g.x + x, ty = g.y + y;
      // A glyph at the page's edge has part of its border outside the page, where there is nothing
      // to read.
      if (tx < 0 || ty < 0 || tx >= page.width() || ty >= page.height()) continue;
      const bool border = x < 0 || y < 0 || x == g.width || y == g.height;
      // Bitmap rows run from the top down while page rows run upwards, so the row is flipped: in a
      // glyph 10 high, y = 0 is bitmap row 9.
      const int want = border ? 0 : bitmap.coverage[std::size_t(g.height - 1 - y) * g.width + x];
      if (AlphaAt(page, tx, ty) != want)
        return ::testing::AssertionFailure() << "glyph " << glyph << " texel " << x << ", " << y << " holds "
                                             << int(AlphaAt(page, tx, ty)) << ", not " << want;
    }
  return ::testing::AssertionSuccess();
}

TEST(GlyphAtlas, RasterisesEachGlyphOncePerFontGlyphAndSize) {
  GlyphAtlas atlas;
  const engine::Font& font = *PackagedCjkFont();
  const std::uint32_t a = font.GlyphFor(U'A');
  const AtlasGlyph first = atlas.Find(font, a, 20);
  const AtlasGlyph again = atlas.Find(font, a, 20);
  EXPECT_EQ(std::tie(first.page, first.x, first.y, first.width), std::tie(again.page, again.x, again.y, again.width));
  EXPECT_EQ(atlas.glyphCount(), 1u);
  const AtlasGlyph larger = atlas.Find(font, a, 21);
  EXPECT_NE(std::tie(larger.x, larger.y), std::tie(first.x, first.y));
  EXPECT_GT(larger.height, first.height);
  const auto same_file = engine::Font::Open(VELNARI_TEST_FONT, 2);
  atlas.Find(*same_file, a, 20);  // another font, whatever file it came from
  // Three entries: size 20, size 21, and size 20 of the second font object. The repeated Find
  // added none.
  EXPECT_EQ(atlas.glyphCount(), 3u);
  EXPECT_FALSE(atlas.Find(font, font.GlyphFor(U' '), 20).drawn());
}

TEST(GlyphAtlas, HoldsEachGlyphInsideClearWhiteTexels) {
  GlyphAtlas atlas;
  const engine::Font& font = *PackagedCjkFont();
  struct Asked {
    std::uint32_t glyph;
    int pixels;
    AtlasGlyph placed;
  };
  std::vector<Asked> asked;
  int size = 9;
  for (char32_t c : engine::DecodeUtf8("Hello 你好 Record 点击录音 gjpqy@W")) {
    const std::uint32_t glyph = font.GlyphFor(c);
    // From 9 the sizes run 16, 23, 30, 37, 44, then 44 % 40 + 7 = 11, and so on.
    size = size % 40 + 7;  // a mix of heights, so shelves fill unevenly
    asked.push_back({glyph, size, atlas.Find(font, glyph, size)});
  }
  atlas.Upload();
  for (const Asked& a : asked) {
    if (!a.placed.drawn()) continue;  // the spaces
    EXPECT_TRUE(HoldsBitmap(atlas, a.placed, a.glyph, a.pixels));
  }
  const engine::Texture& page = *atlas.page(0);
  EXPECT_FALSE(page.mipmaps);
  EXPECT_EQ(page.wrap, engine::TextureWrap::kClamp);
  EXPECT_EQ(page.filter, engine::TextureFilter::kBilinear);
  // The AND of three bytes is 255 only if each is 255. Colour stays white even where nothing is
  // drawn, so filtering at a glyph's edge blends alpha alone and brings in no dark fringe.
  for (std::size_t i = 0; i < page.pixels().size(); i += 4)
    ASSERT_EQ(page.pixels()[i] & page.pixels()[i + 1] & page.pixels()[i + 2], 255) << "texel " << i / 4;
}

TEST(GlyphAtlas, FillsUpByGrowingThenAddingPagesThenEmptying) {
  // Pages start at 32 texels, may grow to 64, and there may be two: small enough for a few dozen
  // ideographs to pass through every stage.
  GlyphAtlas atlas({32, 64, 2});
  const engine::Font& font = *PackagedCjkFont();
  const std::uint32_t first_glyph = font.GlyphFor(U'一');
  const AtlasGlyph first = atlas.Find(font, first_glyph, 14);
  atlas.Upload();
  // Holding the first page keeps its address from being reused, so the pointer comparison at the
  // end is reliable.
  const std::shared_ptr<engine::Texture> page0 = atlas.page(0);
  const glm::vec4 uv_before = atlas.Uv(first);
  EXPECT_EQ(page0->width(), 32);

  // Ideographs one after another, until the atlas has grown, added a page
  // and emptied.
  std::uint64_t generation = atlas.generation();
  bool grew = false, added = false;
  for (char32_t c = U'\u4E01'; atlas.emptyings() == 0; ++c) {
    // Bounds the loop at 255 characters, so an atlas that never empties fails the test instead of
    // running on.
    ASSERT_LT(c, U'\u4F00') << "the atlas never emptied";
    atlas.Find(font, font.GlyphFor(c), 14);
    // Growth shows first in the generation; the texture keeps its old width until Upload. That is
    // why the width is still below 64 here and is 64 after the call.
    if (!grew && page0->width() < 64 && atlas.generation() != generation) {
      grew = true;  // the page doubled: its uvs changed, its places did not
      atlas.Upload();
      EXPECT_EQ(atlas.page(0), page0);
      EXPECT_EQ(page0->width(), 64);
      EXPECT_TRUE(HoldsBitmap(atlas, first, first_glyph, 14));
      // z is the right edge as a fraction of the page's width. An edge at texel 16 goes from 16 /
      // 32 = 0.5 to 16 / 64 = 0.25.
      EXPECT_FLOAT_EQ(atlas.Uv(first).z, uv_before.z / 2);
      generation = atlas.generation();
    }
    if (!added && atlas.pageCount() == 2) {
      added = true;  // a new page leaves the places on the first as they were
      EXPECT_TRUE(grew);
      // Coordinates handed out earlier stay valid when a page is added, so the generation must not
      // move and force needless layouts.
      EXPECT_EQ(atlas.generation(), generation);
    }
  }
  EXPECT_TRUE(added);
  EXPECT_EQ(atlas.pageCount(), 1);
  EXPECT_NE(atlas.page(0), page0);
  // The Find that ran out of room empties the atlas and then places its own glyph, which is the
  // one counted.
  EXPECT_EQ(atlas.glyphCount(), 1u) << "only the glyph that did not fit";
  EXPECT_GT(atlas.generation(), generation);
}

TEST(GlyphAtlas, LayoutThatEmptiesItShowsNoStaleGlyph) {
  // shown is the number of quads the second layout must give: all six letters of "Record" if they
  // fit together after an emptying, or just one on a page too small for them.
  const struct {
    const char* name;
    engine::GlyphAtlasSettings settings;
    std::size_t shown;
  } cases[] = {
      {"emptied once, then found again", {64, 64, 1}, 6},
      {"more glyphs than the whole atlas holds", {32, 32, 1}, 1},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    GlyphAtlas atlas(c.settings);
    engine::TextStyle style;
    style.fontSize = 24;
    // Fills the atlas with other glyphs first, so that laying out "Record" has to empty it partway
    // through.
    engine::LayOutText(PackagedCjkFont(), atlas, "一二三四五六七八九十", style, {0, 0, 1000, 100});
    const std::u32string text = U"Record";
    const engine::TextLayout layout = engine::LayOutText(PackagedCjkFont(), atlas, "Record", style, {0, 0, 1000, 100});
    EXPECT_EQ(layout.quads.size(), c.shown);
    // The layout must carry the generation current when it finished, not the one it began with, or
    // its user would take it for outdated.
    EXPECT_EQ(layout.atlasGeneration, atlas.generation());
    for (const engine::GlyphQuad& q : layout.quads) {
      const engine::Texture& page = *atlas.page(q.page);
      AtlasGlyph g;
      g.page = q.page;
      // Turns texture coordinates back into texels: 5 / 64 is 0.078125, which times 64 gives 5
      // again. Rounding absorbs any float error that a cast would cut down to the texel below.
      g.x = int(std::lround(q.uv.x * page.width()));
      g.y = int(std::lround(q.uv.y * page.height()));
      g.width = int(std::lround((q.uv.z - q.uv.x) * page.width()));
      g.height = int(std::lround((q.uv.w - q.uv.y) * page.height()));
      // q.character is an index into the text, so each quad is compared with the letter it stands
      // for. A place kept from before the emptying would hold another glyph's texels.
      EXPECT_TRUE(HoldsBitmap(atlas, g, PackagedCjkFont()->GlyphFor(text[q.character]), 24));
    }
  }
}

TEST(GlyphAtlas, RefusesSizesThatAreNoPowersOfTwo) {
  // Each row breaks one rule: a first size of 0, a first size of 100, a largest size of 1000, a
  // first size of 8 that is too small though a power of two, a first size above the largest, and
  // no pages at all.
  const engine::GlyphAtlasSettings bad[] = {{0, 2048, 4}, {100, 2048, 4}, {256, 1000, 4}, {8, 64, 4}, {512, 256, 4},
                                            {256, 2048, 0}};
  for (const auto& settings : bad)
    EXPECT_THROW(GlyphAtlas{settings}, std::invalid_argument)
        << settings.firstPageSize << " to " << settings.largestPageSize << ", " << settings.maxPages << " pages";
}

}  // namespace
