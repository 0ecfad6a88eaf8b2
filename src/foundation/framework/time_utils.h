#pragma once

#include <chrono>
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

namespace Velnari::DIradi {

/// A wall-clock date-time in the device's time zone, to the millisecond.
using LocalTime = std::chrono::local_time<std::chrono::milliseconds>;

/// Millisecond time stamps. Local times follow the C library's time zone
/// (TZ), including its daylight-saving rules. A wall-clock time that a
/// daylight-saving change skips or repeats is resolved as the C library does.
class TimeUtils {
 public:
  /// The present local time.
  static LocalTime Now();

  /// Whole milliseconds from 1970-01-01 00:00:00 UTC to the local `time`.
  static std::int64_t ConvertDateTimeToInt(LocalTime time);
  /// The first `length` digits of that number; the whole number when it has
  /// fewer digits. With 13 it is the full stamp of any date from 2001 to 2286.
  static std::string GetTimeStamp(LocalTime time, std::size_t length);
  /// The local time that many milliseconds after the epoch. Throws
  /// std::invalid_argument when the text is not a whole decimal number.
  static LocalTime ConvertStringToDateTime(std::string_view timeStamp);
  /// The local time `epochSeconds` after the epoch.
  static LocalTime GetDateTimeFrom1970Ticks(std::int64_t epochSeconds);

  /// True when the moment `epochSeconds` after the epoch lies strictly
  /// within `minutes` of now, either way.
  static bool IsTime(std::int64_t epochSeconds, double minutes);
  /// True when `prefix` is the first eight digits of the stamp of now (these
  /// change every 100 s).
  static bool IsTime(std::string_view prefix);
};

}  // namespace Velnari::DIradi
