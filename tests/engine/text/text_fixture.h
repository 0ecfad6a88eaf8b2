#pragma once

#include <memory>
#include <string>
#include <string_view>

#include "engine/text/font.h"

namespace velnari_test {

/// The packaged font's Simplified Chinese face, opened once for the tests.
inline const std::shared_ptr<const engine::Font>& PackagedCjkFont() {
  static const std::shared_ptr<const engine::Font> font = engine::Font::Open(VELNARI_TEST_FONT, 2);
  return font;
}

/// Characters [begin, end) of `text` as UTF-8, for comparing lines with
/// the texts they came from.
inline std::string EncodeUtf8(std::u32string_view text, std::size_t begin, std::size_t end) {
  std::string out;
  for (std::size_t i = begin; i < end; ++i) {
    const char32_t c = text[i];
    if (c < 0x80) {
      out += char(c);
    } else if (c < 0x800) {
      out += {char(0xC0 | (c >> 6)), char(0x80 | (c & 0x3F))};
    } else if (c < 0x10000) {
      out += {char(0xE0 | (c >> 12)), char(0x80 | ((c >> 6) & 0x3F)), char(0x80 | (c & 0x3F))};
    } else {
      out += {char(0xF0 | (c >> 18)), char(0x80 | ((c >> 12) & 0x3F)), char(0x80 | ((c >> 6) & 0x3F)),
              char(0x80 | (c & 0x3F))};
    }
  }
  return out;
}

}  // namespace velnari_test
