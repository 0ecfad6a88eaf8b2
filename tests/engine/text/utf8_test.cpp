/*
 * Decodes a table of byte strings with DecodeUtf8 and compares each with the UTF-32 text it must
 * give.
 */
#include "engine/text/utf8.h"

#include <gtest/gtest.h>

namespace {

using engine::DecodeUtf8;

TEST(DecodeUtf8, ReplacesEachMalformedStretchOnce) {
  const char32_t R = engine::kReplacementCharacter;
  // Bytes that truly begin a character but stop early share one replacement: E7 82 before "z"
  // gives one. Where the second byte cannot follow the first, as 80 after E0, each byte is
  // replaced alone, so E0 80 AF gives three.
  const struct {
    const char* name;
    std::string bytes;
    std::u32string expected;
  } cases[] = {
      {"plain", "Record", U"Record"},
      {"two, three and four bytes", "\xC3\xA9\xE7\x82\xB9\xF0\x9F\x98\x80", U"\u00E9\u70B9\U0001F600"},
      {"a stray continuation byte", "a\x80z", {U'a', R, U'z'}},
      {"a sequence cut short by text", "a\xE7\x82z", {U'a', R, U'z'}},
      {"a sequence cut short by the end", "\xE5\xBD", {R}},
      {"a lead that begins no sequence", "\xC0\xAF\xFF", {R, R, R}},
      {"an overlong three-byte form", "\xE0\x80\xAF", {R, R, R}},
      {"a surrogate", "\xED\xA0\x80", {R, R, R}},
      {"past U+10FFFF", "\xF4\x90\x80\x80", {R, R, R, R}},
      {"the largest code point", "\xF4\x8F\xBF\xBF", U"\U0010FFFF"},
      {"a cut sequence before a whole one", "\xF0\x9F\xE7\x82\xB9", {R, U'\u70B9'}},
      {"a NUL inside", std::string("a\0b", 3), {U'a', U'\0', U'b'}},
  };
  for (const auto& c : cases) EXPECT_EQ(DecodeUtf8(c.bytes), c.expected) << c.name;
}

}  // namespace
