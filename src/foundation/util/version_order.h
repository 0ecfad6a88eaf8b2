#pragma once

#include <string_view>

namespace Velnari::Help {

/// Orders two dotted version texts part by part: -1 when `a` is older than
/// `b`, 0 when they are the same, 1 when `a` is newer. Parts of digits
/// compare as whole numbers of any length ("1.10" is newer than "1.9",
/// "1.02" the same as "1.2"); a missing or empty part counts as 0 ("1" is
/// "1.0"); a pair where either part holds anything but digits compares as
/// texts, byte by byte ("1.0b" is newer than "1.0a"). No state.
int CompareVersions(std::string_view a, std::string_view b);

}  // namespace Velnari::Help
