/*
 * Checks LayOutText from text to quads: with the packaged font, an atlas and a rectangle, it must
 * give the expected lines, quads, extent and count of missing glyphs. Lines and quads refer to
 * characters by their index in the decoded text, and LineTexts and LineOf turn those indices back
 * into strings and lines. The layout's y grows upwards, so the first line has the highest
 * baseline. Two of the tests also draw their layouts with BlitText, one of them to compare the
 * picture with a golden one.
 */
#include "engine/text/text_layout.h"

#include <cmath>
#include <limits>
#include <stdexcept>
#include <string>
#include <vector>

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

// Sets the size alone; alignment, wrapping, spacing and overflow keep TextStyle's defaults until a
// test changes them.
TextStyle Sized(float size) {
  TextStyle style;
  style.fontSize = size;
  return style;
}

// Allows for float error: 12.00005 passes and 12.01 does not. NaN fails, as its comparison is
// false.
bool Whole(float v) { return std::abs(v - std::round(v)) < 1e-4f; }

/// The characters of each line as UTF-8, trailing spaces included.
std::vector<std::string> LineTexts(const std::string& utf8, const TextLayout& layout) {
  // Lines index code points, so the bytes are decoded first: in "你好" the second character has
  // index 1 but starts at byte 3.
  const std::u32string text = engine::DecodeUtf8(utf8);
  std::vector<std::string> out;
  for (const engine::TextLine& line : layout.lines) out.push_back(velnari_test::EncodeUtf8(text, line.begin, line.end));
  return out;
}

/// The line that holds character `c`.
const engine::TextLine& LineOf(const TextLayout& layout, std::size_t c) {
  // Lines are half-open ranges, and a break character such as a line feed belongs to none of them.
  // The reference returned points into layout.lines, so it holds only as long as the layout does.
  for (const engine::TextLine& line : layout.lines)
    if (c >= line.begin && c < line.end) return line;
  // GoogleTest reports the exception as a failure of the running test, so a quad with a bad index
  // cannot pass unnoticed.
  throw std::out_of_range("no line holds character " + std::to_string(c));
}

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
    // The width serves for the height as well, so the two checks below hold only for square pages.
    // A glyph 24 texels wide on a page of 64 spans 0.375 in uv, and 0.375 * 64 gives back its 24
    // pixels.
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
  // Up to the space, a quad's index is also its character's. The space has no quad, so 你 is quad 5
  // though it is character 6, and neither Chinese glyph is held to the baseline here.
  for (std::size_t flat : {0, 2, 3}) EXPECT_EQ(layout.quads[flat].min.y, baseline) << "H, l, l stand on the baseline";
  for (std::size_t round : {1, 4}) EXPECT_NEAR(layout.quads[round].min.y, baseline, 1) << "e, o overshoot a pixel at most";
  // Quads come in reading order, each starting to the right of the one before.
  for (std::size_t i = 1; i < layout.quads.size(); ++i) EXPECT_GT(layout.quads[i].min.x, layout.quads[i - 1].min.x);

  const velnari_test::Image picture = velnari_test::BlitText(layout, atlas, kWidth, kHeight, kInk, kPaper);
  velnari_test::WriteForReview("text_hello", picture);
  EXPECT_TRUE(velnari_test::MatchesGolden("text_hello", picture, {2, 0.01}));
  const std::uint8_t paper[4] = {kPaper.r, kPaper.g, kPaper.b, kPaper.a};
  // The quads were checked above; this checks the pixels, whose ink must stay off the picture's
  // outermost rows and columns.
  const velnari_test::Box ink = velnari_test::Covered(picture, paper, 8);
  EXPECT_GT(ink.x0, 0);
  EXPECT_LT(ink.x1, kWidth - 1);
  EXPECT_GT(ink.y0, 0);
  EXPECT_LT(ink.y1, kHeight - 1);
}

TEST(TextLayout, WrapsAndAlignsInItsRectangle) {
  constexpr float kSize = 20;
  // One em equals the font size, so the tolerances given in ems below scale with it: 0.15 em is 3
  // units here.
  constexpr float kEm = kSize;
  using H = HorizontalAlignment;
  using V = VerticalAlignment;
  using L = std::vector<std::string>;
  // The expected lines keep the space they were broken at, but not a line feed. With ideographs
  // one em wide, three take 60 of the 70 units in "between ideographs" and a fourth would need 80.
  const struct {
    const char* name;
    const char* text;
    float width;
    H horizontal;
    V vertical;
    bool wrap;
    L lines;
  } cases[] = {
      {"one line, upper left", "Record", 200, H::kLeft, V::kUpper, true, {"Record"}},
      {"one line, centred", "Record", 200, H::kCenter, V::kMiddle, true, {"Record"}},
      {"one line, lower right", "Record", 200, H::kRight, V::kLower, true, {"Record"}},
      {"wrapped at spaces", "Hello world again", 120, H::kLeft, V::kUpper, true, {"Hello world ", "again"}},
      {"wrapped narrower, centred", "Hello world again", 80, H::kCenter, V::kMiddle, true,
       {"Hello ", "world ", "again"}},
      {"wrapped right, trailing spaces take no room", "Hello world again", 80, H::kRight, V::kLower, true,
       {"Hello ", "world ", "again"}},
      {"between ideographs", "点击录音点击录音", 70, H::kLeft, V::kUpper, true, {"点击录", "音点击", "录音"}},
      {"Latin then Chinese", "Hello 你好世界", 100, H::kCenter, V::kUpper, true, {"Hello 你好", "世界"}},
      {"an explicit break", "Record\n点击录音", 200, H::kRight, V::kMiddle, true, {"Record", "点击录音"}},
      {"without wrap, past the right", "one two three", 30, H::kLeft, V::kUpper, false, {"one two three"}},
      {"without wrap, past the left", "one two three", 30, H::kRight, V::kLower, false, {"one two three"}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    engine::GlyphAtlas atlas;
    TextStyle style = Sized(kSize);
    style.horizontal = c.horizontal;
    style.vertical = c.vertical;
    style.wrap = c.wrap;
    // The rectangle starts away from the origin, so a layout that ignored its x or y would fail
    // the alignment checks.
    const glm::vec4 rect{10, 20, c.width, 100};
    const TextLayout layout = engine::LayOutText(PackagedCjkFont(), atlas, c.text, style, rect);
    // The row's place in the table names its picture, so inserting a row renames those after it.
    velnari_test::WriteForReview(std::string("text_case_") + std::to_string(&c - cases),
                                 velnari_test::BlitText(layout, atlas, 240, 140, kInk, kPaper));
    // An assertion, since the checks below take the first and last line; a mismatch ends the whole
    // test, later cases included.
    ASSERT_EQ(LineTexts(c.text, layout), c.lines);

    // The extent is x, y, width and height from the lower left corner, so e.x + e.z is its right
    // edge and e.y + e.w its top.
    const glm::vec4 e = layout.extent;
    // The edge that is aligned stays put even when the text overflows: with width 30, the
    // right-aligned row still ends at 10 + 30 = 40 and runs out past the left.
    switch (c.horizontal) {
      case H::kLeft: EXPECT_FLOAT_EQ(e.x, rect.x); break;
      case H::kCenter: EXPECT_FLOAT_EQ(e.x + e.z / 2, rect.x + rect.z / 2); break;
      case H::kRight: EXPECT_FLOAT_EQ(e.x + e.z, rect.x + rect.z); break;
    }
    switch (c.vertical) {
      case V::kUpper: EXPECT_FLOAT_EQ(e.y + e.w, rect.y + rect.w); break;
      case V::kMiddle: EXPECT_FLOAT_EQ(e.y + e.w / 2, rect.y + rect.w / 2); break;
      case V::kLower: EXPECT_FLOAT_EQ(e.y, rect.y); break;
    }
    const float line_step = PackagedCjkFont()->metrics().lineHeight() * kEm;
    // The first line takes a full line height and each further line adds a step, so three lines
    // come to three line heights at this spacing.
    EXPECT_NEAR(e.w, PackagedCjkFont()->metrics().lineHeight() * kEm + (c.lines.size() - 1) * line_step, 1e-3);
    if (c.wrap) {
      EXPECT_LE(e.z, rect.z);
    } else {
      EXPECT_GT(e.z, rect.z);  // overflow kept
    }
    // Baselines lie on whole pixels while the step may be a fraction, hence the tolerance of one.
    for (std::size_t i = 1; i < layout.lines.size(); ++i)
      EXPECT_NEAR(layout.lines[i - 1].baseline - layout.lines[i].baseline, line_step, 1) << "line " << i;

    // The first glyph starts its first line at the line's left edge; the
    // last ends its last line at the line's right edge, each give or take
    // a glyph's side bearing.
    ASSERT_FALSE(layout.quads.empty());
    const engine::GlyphQuad& first = layout.quads.front();
    const engine::GlyphQuad& last = layout.quads.back();
    EXPECT_EQ(first.character, 0u);
    // Compares addresses, not contents: LineOf returns a reference into layout.lines, so this asks
    // for the very same line.
    EXPECT_EQ(&LineOf(layout, first.character), &layout.lines.front());
    EXPECT_EQ(&LineOf(layout, last.character), &layout.lines.back());
    EXPECT_NEAR(first.min.x, layout.lines.front().left, 0.15 * kEm);
    EXPECT_NEAR(last.max.x, layout.lines.back().left + layout.lines.back().width, 0.15 * kEm);
    // No glyph may stray far from its own line: at size 20 that is 2 units to either side, 6 below
    // the baseline for descenders and 20 above it.
    for (const engine::GlyphQuad& q : layout.quads) {
      const engine::TextLine& line = LineOf(layout, q.character);
      EXPECT_GE(q.min.x, line.left - 0.1 * kEm) << "character " << q.character;
      EXPECT_LE(q.max.x, line.left + line.width + 0.1 * kEm) << "character " << q.character;
      EXPECT_GE(q.min.y, line.baseline - 0.3 * kEm) << "character " << q.character;
      EXPECT_LE(q.max.y, line.baseline + 1.0 * kEm) << "character " << q.character;
      EXPECT_TRUE(Whole(line.baseline));
    }
  }
}

TEST(TextLayout, BreaksLinesWhereTheTextDoes) {
  // A break ends a line and appears in neither neighbour's text. It also begins a new line, so
  // text that ends in a break has an empty last line.
  const struct {
    const char* name;
    std::string text;
    std::vector<std::string> lines;
  } cases[] = {
      {"a line feed", "ab\ncd", {"ab", "cd"}},
      {"a carriage return and line feed, one break", "ab\r\ncd", {"ab", "cd"}},
      {"a carriage return", "ab\rcd", {"ab", "cd"}},
      {"a line separator", "ab\u2028cd", {"ab", "cd"}},
      {"a paragraph separator", "ab\u2029cd", {"ab", "cd"}},
      {"a break at the end begins an empty line", "ab\n", {"ab", ""}},
      {"two breaks, an empty line between", "ab\n\ncd", {"ab", "", "cd"}},
      {"nothing is one empty line", "", {""}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    engine::GlyphAtlas atlas;
    const TextLayout layout = engine::LayOutText(PackagedCjkFont(), atlas, c.text, Sized(20), {0, 0, 300, 200});
    EXPECT_EQ(LineTexts(c.text, layout), c.lines);
    EXPECT_EQ(layout.missingGlyphs, 0) << "a break is no character to draw";
    // Counts the quads to expect, one for each letter. The bytes of U+2028 and U+2029 all lie
    // above ASCII, so none is taken for a letter.
    std::size_t letters = 0;
    for (char ch : c.text) letters += ch >= 'a' && ch <= 'z';
    EXPECT_EQ(layout.quads.size(), letters);
    // Empty lines take their full height: "ab\n\ncd" is three line heights high and the empty text
    // one.
    EXPECT_NEAR(layout.extent.w, PackagedCjkFont()->metrics().lineHeight() * 20 * float(c.lines.size()), 1e-3);
  }
}

TEST(TextLayout, SpacesLinesAndKeepsOrTruncatesThoseBelowTheRectangle) {
  const float line = PackagedCjkFont()->metrics().lineHeight() * 20;
  // The spare unit keeps rounding from pushing the second line out, and is far too little for a
  // third.
  const glm::vec4 two_lines_high{0, 0, 300, 2 * line + 1};
  for (const float spacing : {0.5f, 1.0f, 1.5f}) {
    engine::GlyphAtlas atlas;
    TextStyle style = Sized(20);
    style.lineSpacing = spacing;
    const TextLayout layout = engine::LayOutText(PackagedCjkFont(), atlas, "a\nb\nc", style, {0, 0, 300, 300});
    ASSERT_EQ(layout.lines.size(), 3u);
    // Two steps lie between the first and third baselines, so a spacing of 1.5 puts them three
    // line heights apart.
    EXPECT_NEAR(layout.lines[0].baseline - layout.lines[2].baseline, 2 * spacing * line, 1) << spacing;
  }

  engine::GlyphAtlas atlas;
  TextStyle style = Sized(20);
  const TextLayout kept = engine::LayOutText(PackagedCjkFont(), atlas, "a\nb\nc", style, two_lines_high);
  EXPECT_EQ(kept.lines.size(), 3u);
  EXPECT_EQ(kept.quads.size(), 3u);
  EXPECT_LT(kept.extent.y, 0) << "the third line hangs below the rectangle";

  // From here on the style truncates: a line that does not fit whole is dropped, together with its
  // quads, and the extent covers only what is left.
  style.verticalOverflow = engine::VerticalOverflow::kTruncate;
  const TextLayout cut = engine::LayOutText(PackagedCjkFont(), atlas, "a\nb\nc", style, two_lines_high);
  EXPECT_EQ(LineTexts("a\nb\nc", cut), (std::vector<std::string>{"a", "b"}));
  EXPECT_EQ(cut.quads.size(), 2u);
  EXPECT_GE(cut.extent.y, 0);

  style.vertical = VerticalAlignment::kLower;  // what is kept is aligned, not what was cut
  const TextLayout cut_low = engine::LayOutText(PackagedCjkFont(), atlas, "a\nb\nc", style, two_lines_high);
  EXPECT_EQ(cut_low.lines.size(), 2u);
  EXPECT_FLOAT_EQ(cut_low.extent.y, 0);

  // Half a line's height has no room even for the first line. A truncated layout can thus have no
  // lines at all, unlike that of an empty text, which has one.
  const TextLayout none = engine::LayOutText(PackagedCjkFont(), atlas, "a", style, {0, 0, 300, line / 2});
  EXPECT_TRUE(none.lines.empty());
  EXPECT_TRUE(none.quads.empty());
  EXPECT_EQ(none.extent.w, 0);
}

TEST(TextLayout, BestFitTakesTheLargestWholeSizeThatFits) {
  const std::string text = "点击录音 Record and say hello";
  const glm::vec4 rect{0, 0, 160, 70};
  TextStyle style;
  style.bestFit = true;
  style.minFontSize = 8;
  style.maxFontSize = 60;
  engine::GlyphAtlas atlas;
  // The style's own fontSize is left alone; with bestFit the size comes from between the two
  // limits, and the layout reports the one it took.
  const TextLayout fitted = engine::LayOutText(PackagedCjkFont(), atlas, text, style, rect);
  // Strictly inside the limits, so it was the rectangle that decided the size and not a limit.
  // Otherwise the check one size up would prove nothing.
  EXPECT_GT(fitted.fontSize, style.minFontSize);
  EXPECT_LT(fitted.fontSize, style.maxFontSize);
  EXPECT_EQ(fitted.fontSize, std::round(fitted.fontSize));
  EXPECT_LE(fitted.extent.w, rect.w);
  // Laid out without bestFit, to force the next whole size and see it overflow.
  const TextLayout larger = engine::LayOutText(PackagedCjkFont(), atlas, text, Sized(fitted.fontSize + 1), rect);
  EXPECT_GT(larger.extent.w, rect.w) << "one size larger no longer fits";

  style.maxFontSize = 12;  // fits at every size: the largest
  EXPECT_EQ(engine::LayOutText(PackagedCjkFont(), atlas, text, style, rect).fontSize, 12);
  // The lower limit wins over the rectangle: the text is laid out at 50 although it overflows.
  style.minFontSize = style.maxFontSize = 50;  // fits at none: the smallest
  EXPECT_EQ(engine::LayOutText(PackagedCjkFont(), atlas, text, style, rect).fontSize, 50);
}

TEST(TextLayout, CountsCharactersTheFontLacksAndDrawsItsMissingGlyph) {
  // A missing character still gets a quad, for the font's missing glyph, so both counts rise.
  // "ab\xC3(\xE4\xBD" decodes to a, b, U+FFFD, ( and U+FFFD, the cut-off pair at the end making a
  // single replacement: 5 quads, 2 missing. A tab is neither missing nor drawn.
  const struct {
    const char* name;
    std::string text;
    int missing;
    std::size_t quads;
  } cases[] = {
      {"the record button's label", "点击录音", 0, 4},
      {"its English label", "Record", 0, 6},
      {"a private-use character", "a\U0010FFFDb", 1, 3},
      {"malformed UTF-8 becomes U+FFFD, which this font lacks", "ab\xC3(\xE4\xBD", 2, 5},
      {"a stray continuation byte between ideographs", "你\x80好", 1, 3},
      {"a tab, as wide as a space", "a\tb", 0, 2},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    engine::GlyphAtlas atlas;
    const TextLayout layout = engine::LayOutText(PackagedCjkFont(), atlas, c.text, Sized(24), {0, 0, 400, 100});
    EXPECT_EQ(layout.missingGlyphs, c.missing);
    EXPECT_EQ(layout.quads.size(), c.quads);
  }
}

TEST(TextLayout, EveryByteSequenceLaysOutWithoutFault) {
  // Holds every byte value once in rising order, then every third from 255 down to 0, so that
  // bytes also meet in falling order. Appending them one at a time keeps the zero bytes, which a C
  // string would end at.
  std::string bytes;
  for (int i = 0; i < 256; ++i) bytes += char(i);
  for (int i = 255; i >= 0; i -= 3) bytes += char(i);
  engine::GlyphAtlas atlas;
  const TextLayout layout = engine::LayOutText(PackagedCjkFont(), atlas, bytes, Sized(16), {0, 0, 120, 400});
  EXPECT_GT(layout.lines.size(), 3u);
  EXPECT_GT(layout.missingGlyphs, 0);
  // Whatever the bytes were, each quad must name a page that exists and a character of the decoded
  // text. The bound is the decoded length, which can be shorter than the count of bytes.
  for (const engine::GlyphQuad& q : layout.quads) {
    EXPECT_LT(q.page, atlas.pageCount());
    EXPECT_LT(q.character, engine::DecodeUtf8(bytes).size());
  }
}

TEST(TextLayout, DrawsGlyphsAtTheScreenScaleOnWholePixels) {
  const glm::vec4 rect{3, 5, 200, 60};
  engine::GlyphAtlas atlas;
  const TextLayout at_one = engine::LayOutText(PackagedCjkFont(), atlas, "Hello 你好", Sized(20), rect, 1);
  for (const float scale : {2.0f, 3.0f}) {
    SCOPED_TRACE(scale);
    // The scales share one atlas, so glyphs drawn for 20, 40 and 60 pixels lie in it together and
    // must not be taken for one another.
    const TextLayout scaled = engine::LayOutText(PackagedCjkFont(), atlas, "Hello 你好", Sized(20), rect, scale);
    ASSERT_EQ(scaled.quads.size(), at_one.quads.size());
    EXPECT_NEAR(scaled.extent.z, at_one.extent.z, 1e-3) << "the same text in the same units";
    for (std::size_t i = 0; i < scaled.quads.size(); ++i) {
      const engine::GlyphQuad& q = scaled.quads[i];
      // Quads stay in layout units, so it is only after scaling that their corners are whole: at
      // scale 2, 10.5 is pixel 21.
      const glm::vec2 min = q.min * scale, max = q.max * scale;
      EXPECT_TRUE(Whole(min.x) && Whole(min.y) && Whole(max.x) && Whole(max.y)) << i;
      const float page = float(atlas.page(q.page)->width());
      EXPECT_NEAR(max.x - min.x, (q.uv.z - q.uv.x) * page, 1e-3) << "a texel a screen pixel";
      // Each scale rounds to its own pixels, so a glyph may be 11 units wide at scale 1 and 10.5
      // at scale 2.
      EXPECT_NEAR(q.max.x - q.min.x, at_one.quads[i].max.x - at_one.quads[i].min.x, 1.25)
          << "drawn finer, not larger";
    }
  }

  // Past the largest size rasterised, glyphs stretch to their size.
  const TextLayout huge = engine::LayOutText(PackagedCjkFont(), atlas, "H", Sized(1000), {0, 0, 2000, 2000});
  ASSERT_EQ(huge.quads.size(), 1u);
  // An H about 0.73 em high should come to some 730 units at this size, and anything from 710 to
  // 750 passes.
  EXPECT_NEAR(huge.quads[0].max.y - huge.quads[0].min.y, 0.73 * 1000, 20);
}

TEST(TextLayout, AuthoredNumbersOutOfRangeAreHeldToTheirRanges) {
  const float nan = std::numeric_limits<float>::quiet_NaN();
  const float inf = std::numeric_limits<float>::infinity();
  // The last number is the font size the layout must report. Sizes of zero, below zero or NaN
  // become 1, and 1e9 becomes 1000. The rows with an odd spacing, width or scale keep their size
  // of 20.
  const struct {
    const char* name;
    float fontSize;
    float lineSpacing;
    float width;
    float scale;
    float used;
  } cases[] = {
      {"no size", 0, 1, 300, 1, 1},
      {"a negative size", -5, 1, 300, 1, 1},
      {"a size past the largest", 1e9f, 1, 300, 1, 1000},
      {"a size of no number", nan, 1, 300, 1, 1},
      {"spacing of no number", 20, nan, 300, 1, 20},
      {"negative spacing", 20, -3, 300, 1, 20},
      {"a negative width", 20, 1, -50, 1, 20},
      {"an endless width", 20, 1, inf, 1, 20},
      {"no scale", 20, 1, 300, 0, 20},
      {"a scale of no number", 20, 1, 300, nan, 20},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    engine::GlyphAtlas atlas;
    TextStyle style = Sized(c.fontSize);
    style.lineSpacing = c.lineSpacing;
    const TextLayout layout =
        engine::LayOutText(PackagedCjkFont(), atlas, "Hello 你好\n点击录音", style, {0, 0, c.width, 200}, c.scale);
    // This also catches a NaN that gets through, since NaN equals nothing.
    EXPECT_EQ(layout.fontSize, c.used);
    // The line feed alone makes two lines; a narrow or negative width may wrap the text into more.
    EXPECT_GE(layout.lines.size(), 2u);
    // A bad number in the style must not reach the positions, where a single NaN or infinity would
    // spoil the quads drawn from them.
    for (const engine::GlyphQuad& q : layout.quads)
      EXPECT_TRUE(std::isfinite(q.min.x) && std::isfinite(q.min.y) && std::isfinite(q.max.x) && std::isfinite(q.max.y));
    for (const engine::TextLine& line : layout.lines) EXPECT_TRUE(std::isfinite(line.baseline));
  }
}

}  // namespace
