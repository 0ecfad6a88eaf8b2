#pragma once

#include <string>
#include <string_view>

#include "foundation/framework/time_utils.h"

namespace Velnari::Utils {

/// File-name time stamps: "_" and the local date and time as 14 digits,
/// "_yyyyMMddHHmmss". No state.
class TimeStamp {
 public:
  static constexpr std::size_t kLength = 15;

  /// The stamp of the present local time.
  static std::string GetTimeStampForFile();
  static std::string StampAt(DIradi::LocalTime time);
  /// True when `content` ends in "_" and 14 decimal digits.
  static bool EndWithTimeStamp(std::string_view content);
  /// `content` without its stamp; unchanged when it has none.
  static std::string RemoveTimeStampSuffix(std::string_view content);
};

}  // namespace Velnari::Utils
