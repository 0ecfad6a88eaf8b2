/*
 * Checks when a TextBlock redoes its layout and when it keeps the one it has. Update returns true
 * if it laid out again, so the tests change one thing, expect true, and in places repeat the call
 * to expect false. Each answer depends on the calls before it, so their order matters.
 */
#include "engine/text/text_block.h"

#include <gtest/gtest.h>

#include "engine/text/glyph_atlas.h"
#include "engine/text/text_fixture.h"

namespace {

using velnari_test::PackagedCjkFont;

TEST(TextBlock, LaysOutAgainOnlyWhenSomethingItDependsOnChanged) {
  engine::GlyphAtlas atlas;
  engine::TextBlock block;
  engine::TextStyle style;
  const glm::vec4 rect{0, 0, 200, 50};
  const auto& font = PackagedCjkFont();
  EXPECT_TRUE(block.Update(font, atlas, "Record", style, rect));
  EXPECT_EQ(block.layout().quads.size(), 6u);
  EXPECT_FALSE(block.Update(font, atlas, "Record", style, rect));

  EXPECT_TRUE(block.Update(font, atlas, "点击录音", style, rect));
  EXPECT_EQ(block.layout().quads.size(), 4u);
  style.horizontal = engine::HorizontalAlignment::kRight;
  EXPECT_TRUE(block.Update(font, atlas, "点击录音", style, rect));
  EXPECT_TRUE(block.Update(font, atlas, "点击录音", style, {0, 0, 300, 50}));
  EXPECT_TRUE(block.Update(font, atlas, "点击录音", style, {0, 0, 300, 50}, 2));
  EXPECT_FALSE(block.Update(font, atlas, "点击录音", style, {0, 0, 300, 50}, 2));
  // The arguments stay as they were in the call before, so only Invalidate can account for the
  // true that follows.
  block.Invalidate();
  EXPECT_TRUE(block.Update(font, atlas, "点击录音", style, {0, 0, 300, 50}, 2));

  // Losing the font counts as a change too, and the empty layout it leaves is then kept like any
  // other.
  EXPECT_TRUE(block.Update(nullptr, atlas, "点击录音", style, rect));
  EXPECT_TRUE(block.layout().quads.empty());
  EXPECT_FALSE(block.Update(nullptr, atlas, "点击录音", style, rect));
}

TEST(TextBlock, FollowsTheAtlasWhenAnotherTextGrowsIt) {
  engine::GlyphAtlas atlas({64, 1024, 1});
  engine::TextBlock label;
  engine::TextStyle style;
  style.fontSize = 20;
  const glm::vec4 rect{0, 0, 400, 50};
  ASSERT_TRUE(label.Update(PackagedCjkFont(), atlas, "Record", style, rect));
  // A copy, since the next layout replaces the quads.
  const glm::vec4 uv = label.layout().quads[0].uv;

  // Another element's text fills the page, which grows: the label's uvs
  // are stale and it lays itself out again.
  style.fontSize = 40;
  engine::LayOutText(PackagedCjkFont(), atlas, "一二三四五六七八九十", style, {0, 0, 1000, 100});
  ASSERT_GT(atlas.page(0)->width(), 64);
  style.fontSize = 20;
  EXPECT_TRUE(label.Update(PackagedCjkFont(), atlas, "Record", style, rect));
  // The glyph keeps its texels while the page widens, so its uv shrinks by the ratio: from 64 to
  // 128 it halves.
  EXPECT_FLOAT_EQ(label.layout().quads[0].uv.z, uv.z * 64 / atlas.page(0)->width());
  EXPECT_FALSE(label.Update(PackagedCjkFont(), atlas, "Record", style, rect));
}

}  // namespace
