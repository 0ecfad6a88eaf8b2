#include "engine/text/line_breaking.h"

#include <algorithm>
#include <cmath>
#include <iterator>

namespace engine {
namespace {

struct Range {
  char32_t first;
  char32_t last;
};

// Scripts written without spaces between words, where a line may break
// between any two characters.
constexpr Range kCjk[] = {
    {0x1100, 0x11FF},    // Hangul Jamo
    {0x2E80, 0x2FFF},    // CJK and Kangxi radicals, ideographic description
    {0x3000, 0x303F},    // CJK symbols and punctuation
    {0x3040, 0x30FF},    // Hiragana, Katakana
    {0x3100, 0x31FF},    // Bopomofo, Hangul compatibility Jamo, Kanbun, strokes
    {0x3200, 0x4DBF},    // enclosed letters, compatibility, extension A
    {0x4E00, 0x9FFF},    // unified ideographs
    {0xA960, 0xA97F},    // Hangul Jamo extended A
    {0xAC00, 0xD7FF},    // Hangul syllables, Jamo extended B
    {0xF900, 0xFAFF},    // compatibility ideographs
    {0xFE30, 0xFE4F},    // compatibility forms
    {0xFF00, 0xFFEF},    // halfwidth and fullwidth forms
    {0x20000, 0x3FFFF},  // supplementary ideographic planes
};

// Characters that may not begin a line: closing punctuation, and the small
// kana and marks that cling to what is before them.
constexpr char32_t kNoBreakBefore[] = {
    U'!', U'%', U')', U',', U'.', U':', U';', U'?', U']', U'}', U'\u00BB', U'\u2019', U'\u201D', U'\u2026',
    U'\u3001', U'\u3002', U'\u3005', U'\u3009', U'\u300B', U'\u300D', U'\u300F', U'\u3011', U'\u3015', U'\u3017',
    U'\u3019', U'\u301B', U'\u301C', U'\u3041', U'\u3043', U'\u3045', U'\u3047', U'\u3049', U'\u3063', U'\u3083',
    U'\u3085', U'\u3087', U'\u308E', U'\u309B', U'\u309C', U'\u309D', U'\u309E', U'\u30A1', U'\u30A3', U'\u30A5',
    U'\u30A7', U'\u30A9', U'\u30C3', U'\u30E3', U'\u30E5', U'\u30E7', U'\u30EE', U'\u30F5', U'\u30F6', U'\u30FB',
    U'\u30FC', U'\u30FD', U'\u30FE', U'\uFF01', U'\uFF05', U'\uFF09', U'\uFF0C', U'\uFF0E', U'\uFF1A', U'\uFF1B',
    U'\uFF1F', U'\uFF3D', U'\uFF5D', U'\uFF63',
};
// Characters that may not end a line: opening punctuation.
constexpr char32_t kNoBreakAfter[] = {
    U'(', U'[', U'{', U'\u00AB', U'\u2018', U'\u201C', U'\u3008', U'\u300A', U'\u300C', U'\u300E', U'\u3010',
    U'\u3014', U'\u3016', U'\u3018', U'\u301A', U'\uFF08', U'\uFF3B', U'\uFF5B', U'\uFF62',
};

bool IsCjk(char32_t c) {
  return std::any_of(std::begin(kCjk), std::end(kCjk), [c](const Range& r) { return c >= r.first && c <= r.last; });
}

template <std::size_t N>
bool Among(char32_t c, const char32_t (&set)[N]) {
  return std::find(std::begin(set), std::end(set), c) != std::end(set);
}

// A line fits when it is no wider than the width given, give or take what
// adding up the advances in another order could change.
constexpr double kRelativeTolerance = 1e-6;
constexpr double kAbsoluteTolerance = 1e-4;

}  // namespace

bool IsWrapSpace(char32_t c) { return c == U' ' || c == U'\t' || c == U'\u3000' || c == U'\u200B'; }

bool MayBreakBetween(char32_t previous, char32_t next) {
  if (IsWrapSpace(next)) return false;  // the break comes after the spaces
  if (IsWrapSpace(previous)) return true;
  if (Among(next, kNoBreakBefore) || Among(previous, kNoBreakAfter)) return false;
  return IsCjk(previous) || IsCjk(next);
}

std::vector<LineSpan> BreakLines(std::span<const char32_t> text, std::span<const float> advances, float maxWidth) {
  std::vector<double> before(text.size() + 1, 0.0);  // the width of the characters before each
  for (std::size_t i = 0; i < text.size(); ++i) before[i + 1] = before[i] + advances[i];
  const auto visible_width = [&](std::size_t begin, std::size_t end) {
    while (end > begin && IsWrapSpace(text[end - 1])) --end;
    return static_cast<float>(before[end] - before[begin]);
  };
  const double limit = maxWidth + std::abs(double(maxWidth)) * kRelativeTolerance + kAbsoluteTolerance;

  std::vector<LineSpan> lines;
  std::size_t begin = 0;
  std::size_t last_break = 0;  // the last place a line may break; none while it is not past `begin`
  for (std::size_t i = 0; i < text.size(); ++i) {
    if (i > begin && MayBreakBetween(text[i - 1], text[i])) last_break = i;
    if (IsWrapSpace(text[i])) continue;
    while (i > begin && before[i + 1] - before[begin] > limit) {
      const std::size_t end = last_break > begin ? last_break : i;
      lines.push_back({begin, end, visible_width(begin, end)});
      begin = end;
    }
  }
  lines.push_back({begin, text.size(), visible_width(begin, text.size())});
  return lines;
}

}  // namespace engine
