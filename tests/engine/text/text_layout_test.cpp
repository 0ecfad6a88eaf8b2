#include "engine/text/text_layout.h"

#include <cmath>

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "engine/text/glyph_atlas.h"
#include "engine/text/glyph_blit.h"
#include "engine/text/text_fixture.h"
#include "engine/text/utf8.h"
#include "support/golden.h"

namespace {

using engine::HorizontalAlignment;
using engine::TextLayout;
using engine::TextStyle;
using engine::VerticalAlignment;
using velnari_test::PackagedCjkFont;

constexpr velnari_test::Rgba kInk{20, 20, 30, 255};
constexpr velnari_test::Rgba kPaper{255, 255, 255, 255};

TextStyle Sized(float size) {
  TextStyle style;
  style.fontSize = size;
  return style;
}

bool Whole(float v) { return std::abs(v - std::round(v)) < 1e-4f; }

TEST(TextLayout, HelloInTwoScriptsSitsSharpOnOneBaseline) {
  engine::GlyphAtlas atlas;
  constexpr int kWidth = 192, kHeight = 56;
  const glm::vec4 rect{8, 4, 176, 48};
  const TextLayout layout = engine::LayOutText(PackagedCjkFont(), atlas, "Hello 你好", Sized(32), rect);

  ASSERT_EQ(layout.lines.size(), 1u);
  ASSERT_EQ(layout.quads.size(), 7u);  // the space has no pixels
  EXPECT_EQ(layout.missingGlyphs, 0);
  const float baseline = layout.lines[0].baseline;
  for (const engine::GlyphQuad& q : layout.quads) {
    SCOPED_TRACE(testing::Message() << "character " << q.character);
    // Texel to pixel: whole-pixel corners, one texel a pixel.
    EXPECT_TRUE(Whole(q.min.x) && Whole(q.min.y) && Whole(q.max.x) && Whole(q.max.y));
    const float page = float(atlas.page(q.page)->width());
    EXPECT_FLOAT_EQ(q.max.x - q.min.x, (q.uv.z - q.uv.x) * page);
    EXPECT_FLOAT_EQ(q.max.y - q.min.y, (q.uv.w - q.uv.y) * page);
    // Nothing clipped: every glyph lies inside the picture.
    EXPECT_GE(q.min.x, 0);
    EXPECT_LE(q.max.x, kWidth);
    EXPECT_GE(q.min.y, 0);
    EXPECT_LE(q.max.y, kHeight);
  }
  EXPECT_TRUE(Whole(baseline));
  for (std::size_t flat : {0, 2, 3}) EXPECT_EQ(layout.quads[flat].min.y, baseline) << "H, l, l stand on the baseline";
  for (std::size_t round : {1, 4}) EXPECT_NEAR(layout.quads[round].min.y, baseline, 1) << "e, o overshoot a pixel at most";
  for (std::size_t i = 1; i < layout.quads.size(); ++i) EXPECT_GT(layout.quads[i].min.x, layout.quads[i - 1].min.x);

  const velnari_test::Image picture = velnari_test::BlitText(layout, atlas, kWidth, kHeight, kInk, kPaper);
  velnari_test::WriteForReview("text_hello", picture);
  EXPECT_TRUE(velnari_test::MatchesGolden("text_hello", picture, {2, 0.01}));
  const std::uint8_t paper[4] = {kPaper.r, kPaper.g, kPaper.b, kPaper.a};
  const velnari_test::Box ink = velnari_test::Covered(picture, paper, 8);
  EXPECT_GT(ink.x0, 0);
  EXPECT_LT(ink.x1, kWidth - 1);
  EXPECT_GT(ink.y0, 0);
  EXPECT_LT(ink.y1, kHeight - 1);
}

}  // namespace
