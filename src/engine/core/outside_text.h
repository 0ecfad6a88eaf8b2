#pragma once

#include <cstddef>
#include <optional>
#include <string>
#include <string_view>

namespace engine {

/// The most of a text from outside (the host, a file, a server) that an error
/// or a log line repeats; the rest is cut off and its length said instead.
inline constexpr std::size_t kEchoLimit = 4096;

/// Where `text` stops being well-formed UTF-8: the offset of the first byte
/// that does not begin or continue a valid sequence (overlong forms,
/// surrogates and code points past U+10FFFF included); nullopt when it is
/// UTF-8 throughout.
std::optional<std::size_t> InvalidUtf8At(std::string_view text);

/// `text` as an error or a log line may repeat it: whole when it is at most
/// kEchoLimit bytes, otherwise its first kEchoLimit bytes or fewer (never
/// halving a UTF-8 sequence) and a note of how long the whole was.
std::string Echo(std::string_view text);

}  // namespace engine
