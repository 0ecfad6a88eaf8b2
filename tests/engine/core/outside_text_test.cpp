/*
 * Checks the two helpers for text from outside: InvalidUtf8At, which finds the first fault in a
 * UTF-8 text, and Echo, which shortens a long text without splitting a character.
 */
#include <gmock/gmock.h>

#include "engine/core/outside_text.h"

namespace {

using engine::Echo;
using engine::InvalidUtf8At;
using engine::kEchoLimit;

TEST(OutsideText, Utf8IsCheckedByTheStrictRules) {
  // bad_at is the offset where the faulty sequence begins, not where it breaks off: "ab" plus a
  // cut three-byte character gives 2, not 4. The text with a NUL needs its length of 3, or it
  // would end after the "a".
  const struct {
    const char* name;
    std::string text;
    std::optional<std::size_t> bad_at;
  } cases[] = {
      {"empty", "", std::nullopt},
      {"ASCII", "Greeting", std::nullopt},
      {"two, three and four bytes", "\xC3\xA9\xE2\x82\xAC\xF0\x9F\x98\x80", std::nullopt},
      {"the last code point", "\xF4\x8F\xBF\xBF", std::nullopt},
      {"a NUL inside", std::string("a\0b", 3), std::nullopt},
      {"a lone continuation", "ab\x80", 2},
      {"a lead byte cut short", "ab\xE2\x82", 2},
      {"a lead byte before ASCII", "\xC3(", 0},
      {"overlong slash", "\xC0\xAF", 0},
      {"overlong in three bytes", "\xE0\x80\xAF", 0},
      {"overlong in four bytes", "\xF0\x8F\xBF\xBF", 0},
      {"a surrogate", "x\xED\xA0\x80", 1},
      {"past U+10FFFF", "\xF4\x90\x80\x80", 0},
      {"no such lead byte", "\xF5\x80\x80\x80", 0},
      {"0xFF", "ok\xFF", 2},
  };
  for (const auto& c : cases) EXPECT_EQ(InvalidUtf8At(c.text), c.bad_at) << c.name;
}

TEST(OutsideText, EchoKeepsShortTextsAndCutsLongOnesOnACharacterBoundary) {
  const std::string limit(kEchoLimit, 'a');
  EXPECT_EQ(Echo(limit), limit);

  // "é" is two bytes: with one byte before it, the limit falls inside one.
  std::string long_text = "a";
  while (long_text.size() < 3 * kEchoLimit) long_text += "\xC3\xA9";
  // The loop stops at 1 + 2 x 6144 = 12289 bytes, so the limit is 4096. Characters begin at odd
  // offsets, and 4095 bytes are kept.
  const std::string echoed = Echo(long_text);
  EXPECT_THAT(echoed, testing::EndsWith("... (12289 bytes in all)"));
  const std::string kept = echoed.substr(0, echoed.find("..."));
  EXPECT_EQ(kept.size(), kEchoLimit - 1) << "the last whole character before the limit";
  EXPECT_EQ(InvalidUtf8At(echoed), std::nullopt);
  EXPECT_EQ(long_text.compare(0, kept.size(), kept), 0);
}

}  // namespace
