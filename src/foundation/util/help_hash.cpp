#include <cstdint>
#include <string>

#include "foundation/util/help.h"

namespace Velnari::Help {
namespace {

constexpr std::uint32_t kHashSeed = 5381;
constexpr std::uint32_t kHashMultiplier = 33;
constexpr std::uint32_t kHashMix = 1566083941;

/// The UTF-16 code units of a UTF-8 text. A malformed byte counts as one
/// unit of its own value, so every text hashes to something.
std::u16string Utf16(const std::string& text) {
  std::u16string units;
  for (std::size_t i = 0; i < text.size();) {
    const auto byte = static_cast<unsigned char>(text[i]);
    std::size_t length = byte >= 0xF8 ? 1 : byte >= 0xF0 ? 4 : byte >= 0xE0 ? 3 : byte >= 0xC0 ? 2 : 1;
    std::uint32_t code = length == 4 ? byte & 0x07u : length == 3 ? byte & 0x0Fu : length == 2 ? byte & 0x1Fu : byte;
    bool valid = i + length <= text.size();
    for (std::size_t k = 1; valid && k < length; ++k) {
      const auto next = static_cast<unsigned char>(text[i + k]);
      valid = (next & 0xC0) == 0x80;
      code = (code << 6) | (next & 0x3Fu);
    }
    if (!valid) {
      length = 1;
      code = byte;
    }
    if (code >= 0x10000) {
      code -= 0x10000;
      units.push_back(static_cast<char16_t>(0xD800 + (code >> 10)));
      units.push_back(static_cast<char16_t>(0xDC00 + (code & 0x3FF)));
    } else {
      units.push_back(static_cast<char16_t>(code));
    }
    i += length;
  }
  return units;
}

}  // namespace

std::int32_t StringHash(const std::string& text) {
  const std::u16string units = Utf16(text);
  std::uint32_t h1 = kHashSeed, h2 = kHashSeed;
  for (std::size_t i = 0;; i += 2) {
    const char16_t first = i < units.size() ? units[i] : 0;
    if (first == 0) break;
    h1 = (h1 * kHashMultiplier) ^ first;
    const char16_t second = i + 1 < units.size() ? units[i + 1] : 0;
    if (second == 0) break;
    h2 = (h2 * kHashMultiplier) ^ second;
  }
  return static_cast<std::int32_t>(h1 + h2 * kHashMix);
}

std::string StringToHashCode(const std::string& text) {
  if (text.empty()) return "";
  return std::to_string(StringHash(text));
}

}  // namespace Velnari::Help
