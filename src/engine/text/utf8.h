#pragma once

#include <string>
#include <string_view>

namespace engine {

/// The character a malformed stretch of UTF-8 becomes.
inline constexpr char32_t kReplacementCharacter = U'\uFFFD';

/// The code points of `text`. Each maximal ill-formed stretch (a stray
/// continuation byte, a sequence cut short, an overlong form, a surrogate,
/// a code point past U+10FFFF) becomes one U+FFFD, as Unicode recommends,
/// and decoding goes on at the byte after it; nothing throws.
std::u32string DecodeUtf8(std::string_view text);

}  // namespace engine
