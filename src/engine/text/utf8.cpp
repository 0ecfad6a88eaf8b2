#include "engine/text/utf8.h"

namespace engine {
namespace {

struct Lead {
  int length;          // bytes in the sequence; 0 for a byte that begins none
  unsigned char low;   // the second byte's range, which rules out overlong
  unsigned char high;  // forms, surrogates and code points past U+10FFFF
};

constexpr unsigned char kContinuationLow = 0x80;
constexpr unsigned char kContinuationHigh = 0xBF;
constexpr char32_t kContinuationBits = 0x3F;
// The lead byte's own bits of the code point, by sequence length.
constexpr char32_t kLeadBits[] = {0, 0x7F, 0x1F, 0x0F, 0x07};

Lead LeadOf(unsigned char byte) {
  if (byte < 0x80) return {1, 0, 0};
  if (byte >= 0xC2 && byte <= 0xDF) return {2, kContinuationLow, kContinuationHigh};
  if (byte == 0xE0) return {3, 0xA0, kContinuationHigh};
  if (byte == 0xED) return {3, kContinuationLow, 0x9F};
  if (byte >= 0xE1 && byte <= 0xEF) return {3, kContinuationLow, kContinuationHigh};
  if (byte == 0xF0) return {4, 0x90, kContinuationHigh};
  if (byte >= 0xF1 && byte <= 0xF3) return {4, kContinuationLow, kContinuationHigh};
  if (byte == 0xF4) return {4, kContinuationLow, 0x8F};
  return {0, 0, 0};
}

}  // namespace

std::u32string DecodeUtf8(std::string_view text) {
  std::u32string out;
  out.reserve(text.size());
  std::size_t at = 0;
  while (at < text.size()) {
    const auto first = static_cast<unsigned char>(text[at]);
    const Lead lead = LeadOf(first);
    if (lead.length == 0) {
      out.push_back(kReplacementCharacter);
      ++at;
      continue;
    }
    char32_t code = first & kLeadBits[lead.length];
    int taken = 1;
    for (; taken < lead.length && at + taken < text.size(); ++taken) {
      const auto byte = static_cast<unsigned char>(text[at + taken]);
      const unsigned char low = taken == 1 ? lead.low : kContinuationLow;
      const unsigned char high = taken == 1 ? lead.high : kContinuationHigh;
      if (byte < low || byte > high) break;
      code = (code << 6) | (byte & kContinuationBits);
    }
    // A sequence cut short is one replacement for the bytes it took; the byte
    // that broke it begins the next sequence.
    out.push_back(taken == lead.length ? code : kReplacementCharacter);
    at += taken;
  }
  return out;
}

}  // namespace engine
