#include "foundation/util/time_stamp.h"

#include <algorithm>

#include <fmt/format.h>

namespace Velnari::Utils {

std::string TimeStamp::GetTimeStampForFile() { return StampAt(DIradi::TimeUtils::Now()); }

std::string TimeStamp::StampAt(DIradi::LocalTime time) {
  const auto day = std::chrono::floor<std::chrono::days>(time);
  const std::chrono::year_month_day date(day);
  const std::chrono::hh_mm_ss clock(std::chrono::floor<std::chrono::seconds>(time - day));
  return fmt::format("_{:04}{:02}{:02}{:02}{:02}{:02}", static_cast<int>(date.year()),
                     static_cast<unsigned>(date.month()), static_cast<unsigned>(date.day()), clock.hours().count(),
                     clock.minutes().count(), clock.seconds().count());
}

bool TimeStamp::EndWithTimeStamp(std::string_view content) {
  if (content.size() < kLength) return false;
  const std::string_view stamp = content.substr(content.size() - kLength);
  return stamp.front() == '_' &&
         std::all_of(stamp.begin() + 1, stamp.end(), [](char c) { return c >= '0' && c <= '9'; });
}

std::string TimeStamp::RemoveTimeStampSuffix(std::string_view content) {
  if (EndWithTimeStamp(content)) content.remove_suffix(kLength);
  return std::string(content);
}

}  // namespace Velnari::Utils
