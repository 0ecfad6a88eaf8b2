#pragma once

#include <string>
#include <string_view>

namespace Velnari::Utils {

/// Text read from a file as UTF-8: a UTF-8 byte-order mark is dropped;
/// UTF-16 and UTF-32 text (little or big endian) that starts with its mark
/// is converted, with U+FFFD for a broken surrogate pair, a code point out
/// of range or a trailing odd byte. Anything else is taken to be UTF-8 and
/// returned as it is.
std::string DecodeText(std::string_view bytes);

}  // namespace Velnari::Utils
