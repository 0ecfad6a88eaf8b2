/*
 * Checks where BreakLines splits a paragraph and what width it reports for each line. Lines gives
 * every character an advance of 1 and turns each span into its text and width, so a table row can
 * state the whole result as strings. The second test passes uneven advances, to show that widths
 * come from them and not from a count of characters.
 */
#include "engine/text/line_breaking.h"

#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "engine/text/text_fixture.h"
#include "engine/text/utf8.h"

namespace {

/// The lines of `utf8` at `width`, every character one wide, as UTF-8
/// again, each with its width after a "|".
std::vector<std::string> Lines(const std::string& utf8, float width) {
  const std::u32string text = engine::DecodeUtf8(utf8);
  // One advance a code point, not a byte: "点击" is 2 wide though it takes 6 bytes.
  const std::vector<float> advances(text.size(), 1.0f);
  std::vector<std::string> out;
  for (const engine::LineSpan& line : engine::BreakLines(text, advances, width))
    out.push_back(velnari_test::EncodeUtf8(text, line.begin, line.end) + "|" + std::to_string(int(line.width)));
  return out;
}

TEST(BreakLines, WrapsAtSpacesBetweenCjkCharactersAndInsideWordsTooLong) {
  using L = std::vector<std::string>;
  // A line's text keeps its trailing spaces but its width leaves them out: "one two " has 8
  // characters and reports 7. Adding "three" would make 13, past the limit of 9.
  const struct {
    const char* name;
    const char* text;
    float width;
    L lines;
  } cases[] = {
      {"fits whole", "Record", 6, {"Record|6"}},
      {"at the last space that fits", "one two three", 9, {"one two |7", "three|5"}},
      {"spaces hang past the end", "ab    cd", 2, {"ab    |2", "cd|2"}},
      {"leading spaces stay", "  ab", 4, {"  ab|4"}},
      {"a word longer than the line", "abcdefgh", 3, {"abc|3", "def|3", "gh|2"}},
      {"a long word after a short one", "a bcdefg", 3, {"a |1", "bcd|3", "efg|3"}},
      {"between ideographs", "点击录音", 2, {"点击|2", "录音|2"}},
      {"Latin then CJK", "Hello 你好", 7, {"Hello 你|7", "好|1"}},
      {"CJK then Latin", "你好abc", 3, {"你好|2", "abc|3"}},
      {"no line begins with closing punctuation", "你好。", 2, {"你|1", "好。|2"}},
      {"no line ends with opening punctuation", "你「好」", 3, {"你|1", "「好」|3"}},
      {"a Latin comma after CJK clings to it", "你好,a", 2, {"你|1", "好,|2", "a|1"}},
      {"an ideographic space breaks", "你好\u3000再见", 2, {"你好\u3000|2", "再见|2"}},
      {"a no-break space does not", "ab\u00A0cd ef", 4, {"ab\u00A0c|4", "d ef|4"}},
      {"width zero: one character a line", "abc", 0, {"a|1", "b|1", "c|1"}},
      {"an empty paragraph is one line", "", 5, {"|0"}},
  };
  for (const auto& c : cases) EXPECT_EQ(Lines(c.text, c.width), c.lines) << c.name;
}

TEST(BreakLines, MeasuresByTheAdvancesGiven) {
  const std::u32string text = U"ii WW ii";
  const std::vector<float> advances = {0.25f, 0.25f, 0.3f, 1, 1, 0.3f, 0.25f, 0.25f};
  // The limit is the first line's own width, 0.25 + 0.25 + 0.3 + 1 + 1, so a line that exactly
  // fills the width must still fit.
  const std::vector<engine::LineSpan> lines = engine::BreakLines(text, advances, 2.8f);
  ASSERT_EQ(lines.size(), 2u);
  EXPECT_EQ(lines[0].end, 6u);  // "ii WW " is 2.8 wide without its trailing space
  EXPECT_FLOAT_EQ(lines[0].width, 2.8f);
  EXPECT_FLOAT_EQ(lines[1].width, 0.5f);
}

}  // namespace
