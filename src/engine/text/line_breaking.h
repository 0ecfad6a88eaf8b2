#pragma once

#include <cstddef>
#include <span>
#include <vector>

namespace engine {

/// Whether a wrapped line may end after `previous` and go on with `next`:
/// after a space (the spaces stay at the end of the line, where they take
/// no room), and before or after a CJK character, but never before closing
/// punctuation (，。」) nor after opening punctuation (「（).
bool MayBreakBetween(char32_t previous, char32_t next);
/// A space at which lines wrap: it hangs past the end of its line.
bool IsWrapSpace(char32_t character);

/// One line of a paragraph: characters [begin, end), trailing spaces
/// included; `width` is theirs without the trailing spaces.
struct LineSpan {
  std::size_t begin = 0;
  std::size_t end = 0;
  float width = 0;
};

/// Breaks one paragraph (no line-break characters in it) into lines no
/// wider than `maxWidth`, each as long as it can be: at the last break
/// before the character that does not fit, or, for a word wider than the
/// line, before that character (a line holds at least one character).
/// `advances` holds each character's width. An empty paragraph is one
/// empty line.
std::vector<LineSpan> BreakLines(std::span<const char32_t> text, std::span<const float> advances, float maxWidth);

}  // namespace engine
