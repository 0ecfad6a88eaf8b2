#include "foundation/util/version_order.h"

#include <algorithm>

namespace Velnari::Help {
namespace {

constexpr char kSeparator = '.';

int Sign(int order) { return order < 0 ? -1 : order > 0 ? 1 : 0; }

bool AllDigits(std::string_view part) {
  return std::all_of(part.begin(), part.end(), [](char c) { return c >= '0' && c <= '9'; });
}

/// Whole numbers of any length, without converting (no overflow): leading
/// zeros off, then the longer is larger, then the digits in order.
int CompareNumbers(std::string_view a, std::string_view b) {
  a.remove_prefix(std::min(a.find_first_not_of('0'), a.size()));
  b.remove_prefix(std::min(b.find_first_not_of('0'), b.size()));
  if (a.size() != b.size()) return a.size() < b.size() ? -1 : 1;
  return Sign(a.compare(b));
}

/// The part before the next separator, taken off `rest`; "0" once `rest` is
/// used up, so that a shorter version reads as one with zeros after it.
std::string_view TakePart(std::string_view& rest, bool& more) {
  if (!more) return "0";
  const std::size_t end = rest.find(kSeparator);
  std::string_view part = rest.substr(0, end);
  if (end == std::string_view::npos) {
    more = false;
    rest = {};
  } else {
    rest.remove_prefix(end + 1);
  }
  return part.empty() ? "0" : part;
}

}  // namespace

int CompareVersions(std::string_view a, std::string_view b) {
  bool more_a = true, more_b = true;
  while (more_a || more_b) {
    const std::string_view part_a = TakePart(a, more_a);
    const std::string_view part_b = TakePart(b, more_b);
    const int order = AllDigits(part_a) && AllDigits(part_b) ? CompareNumbers(part_a, part_b)
                                                             : Sign(part_a.compare(part_b));
    if (order != 0) return order;
  }
  return 0;
}

}  // namespace Velnari::Help
