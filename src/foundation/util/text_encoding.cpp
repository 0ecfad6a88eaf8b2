#include "foundation/util/text_encoding.h"

#include <cstdint>

namespace Velnari::Utils {
namespace {

constexpr char32_t kReplacement = 0xFFFD;
constexpr char32_t kMaxCodePoint = 0x10FFFF;
constexpr char32_t kSurrogateFirst = 0xD800, kLowSurrogateFirst = 0xDC00, kSurrogateLast = 0xDFFF;

struct Mark {
  std::string_view bytes;
  int unit;  // bytes per code unit: 1, 2 or 4
  bool big_endian;
};
// UTF-32 LE before UTF-16 LE: their marks begin alike.
constexpr Mark kMarks[] = {
    {"\xEF\xBB\xBF", 1, false},
    {std::string_view("\xFF\xFE\0\0", 4), 4, false},
    {std::string_view("\0\0\xFE\xFF", 4), 4, true},
    {"\xFF\xFE", 2, false},
    {"\xFE\xFF", 2, true},
};

void AppendUtf8(std::string& out, char32_t c) {
  if (c > kMaxCodePoint || (c >= kSurrogateFirst && c <= kSurrogateLast)) c = kReplacement;
  if (c < 0x80) {
    out += static_cast<char>(c);
  } else if (c < 0x800) {
    out += static_cast<char>(0xC0 | (c >> 6));
    out += static_cast<char>(0x80 | (c & 0x3F));
  } else if (c < 0x10000) {
    out += static_cast<char>(0xE0 | (c >> 12));
    out += static_cast<char>(0x80 | ((c >> 6) & 0x3F));
    out += static_cast<char>(0x80 | (c & 0x3F));
  } else {
    out += static_cast<char>(0xF0 | (c >> 18));
    out += static_cast<char>(0x80 | ((c >> 12) & 0x3F));
    out += static_cast<char>(0x80 | ((c >> 6) & 0x3F));
    out += static_cast<char>(0x80 | (c & 0x3F));
  }
}

char32_t Unit(std::string_view bytes, std::size_t at, int size, bool big_endian) {
  char32_t value = 0;
  for (int i = 0; i < size; ++i) {
    const auto byte = static_cast<unsigned char>(bytes[at + static_cast<std::size_t>(big_endian ? i : size - 1 - i)]);
    value = (value << 8) | byte;
  }
  return value;
}

std::string FromUtf16(std::string_view bytes, bool big_endian) {
  std::string out;
  std::size_t at = 0;
  for (; at + 2 <= bytes.size(); at += 2) {
    char32_t c = Unit(bytes, at, 2, big_endian);
    if (c >= kSurrogateFirst && c < kLowSurrogateFirst && at + 4 <= bytes.size()) {
      const char32_t low = Unit(bytes, at + 2, 2, big_endian);
      if (low >= kLowSurrogateFirst && low <= kSurrogateLast) {
        c = 0x10000 + ((c - kSurrogateFirst) << 10) + (low - kLowSurrogateFirst);
        at += 2;
      }
    }
    AppendUtf8(out, c);
  }
  if (at < bytes.size()) AppendUtf8(out, kReplacement);
  return out;
}

std::string FromUtf32(std::string_view bytes, bool big_endian) {
  std::string out;
  std::size_t at = 0;
  for (; at + 4 <= bytes.size(); at += 4) AppendUtf8(out, Unit(bytes, at, 4, big_endian));
  if (at < bytes.size()) AppendUtf8(out, kReplacement);
  return out;
}

}  // namespace

std::string DecodeText(std::string_view bytes) {
  for (const Mark& mark : kMarks) {
    if (!bytes.starts_with(mark.bytes)) continue;
    const std::string_view rest = bytes.substr(mark.bytes.size());
    if (mark.unit == 1) return std::string(rest);
    return mark.unit == 2 ? FromUtf16(rest, mark.big_endian) : FromUtf32(rest, mark.big_endian);
  }
  return std::string(bytes);
}

}  // namespace Velnari::Utils
