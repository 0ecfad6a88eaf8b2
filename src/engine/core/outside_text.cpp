#include "engine/core/outside_text.h"

#include <fmt/format.h>

namespace engine {
namespace {

constexpr unsigned char kContinuationMask = 0xC0;
constexpr unsigned char kContinuation = 0x80;

bool IsContinuation(unsigned char byte) { return (byte & kContinuationMask) == kContinuation; }

/// The length of the valid UTF-8 sequence at `at`, or 0 when there is none.
/// The second byte's range rules out overlong forms, surrogates and code
/// points past U+10FFFF (RFC 3629's table).
std::size_t SequenceAt(std::string_view text, std::size_t at) {
  const auto byte = [&](std::size_t i) { return static_cast<unsigned char>(text[at + i]); };
  const unsigned char lead = byte(0);
  if (lead < 0x80) return 1;
  std::size_t length = 0;
  unsigned char low = 0x80, high = 0xBF;  // the second byte's range
  if (lead >= 0xC2 && lead <= 0xDF) {
    length = 2;
  } else if (lead >= 0xE0 && lead <= 0xEF) {
    length = 3;
    if (lead == 0xE0) low = 0xA0;
    if (lead == 0xED) high = 0x9F;
  } else if (lead >= 0xF0 && lead <= 0xF4) {
    length = 4;
    if (lead == 0xF0) low = 0x90;
    if (lead == 0xF4) high = 0x8F;
  } else {
    return 0;
  }
  if (text.size() - at < length) return 0;
  if (byte(1) < low || byte(1) > high) return 0;
  for (std::size_t i = 2; i < length; ++i)
    if (!IsContinuation(byte(i))) return 0;
  return length;
}

}  // namespace

std::optional<std::size_t> InvalidUtf8At(std::string_view text) {
  for (std::size_t at = 0; at < text.size();) {
    const std::size_t length = SequenceAt(text, at);
    if (length == 0) return at;
    at += length;
  }
  return std::nullopt;
}

std::string Echo(std::string_view text) {
  if (text.size() <= kEchoLimit) return std::string(text);
  std::size_t cut = kEchoLimit;
  while (cut > 0 && IsContinuation(static_cast<unsigned char>(text[cut]))) --cut;
  return fmt::format("{}... ({} bytes in all)", text.substr(0, cut), text.size());
}

}  // namespace engine
