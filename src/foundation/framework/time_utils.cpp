#include "foundation/framework/time_utils.h"

#include <time.h>

#include <charconv>
#include <stdexcept>

namespace Velnari::DIradi {
namespace {

using std::chrono::milliseconds;

constexpr std::size_t kIsTimeDigits = 8;
constexpr std::size_t kFullStampDigits = 13;

/// The local wall-clock time of the moment `utc` seconds after the epoch.
std::chrono::local_seconds ToLocal(std::int64_t utc) {
  const time_t moment = static_cast<time_t>(utc);
  tm fields{};
  if (!localtime_r(&moment, &fields)) throw std::out_of_range("time out of range");
  // timegm reads the local fields back as a count, without any zone.
  return std::chrono::local_seconds(std::chrono::seconds(timegm(&fields)));
}

/// The moment, in seconds after the epoch, at which the local clock shows `local`.
std::int64_t ToUtc(std::chrono::local_seconds local) {
  const time_t count = static_cast<time_t>(local.time_since_epoch().count());
  tm fields{};
  if (!gmtime_r(&count, &fields)) throw std::out_of_range("time out of range");
  fields.tm_isdst = -1;  // let the zone's rules decide
  return static_cast<std::int64_t>(mktime(&fields));
}

LocalTime FromUtcMilliseconds(std::int64_t ms) {
  const auto whole = std::chrono::floor<std::chrono::seconds>(milliseconds(ms));
  return ToLocal(whole.count()) + (milliseconds(ms) - whole);
}

}  // namespace

LocalTime TimeUtils::Now() {
  const auto now = std::chrono::time_point_cast<milliseconds>(std::chrono::system_clock::now());
  return FromUtcMilliseconds(now.time_since_epoch().count());
}

std::int64_t TimeUtils::ConvertDateTimeToInt(LocalTime time) {
  const auto whole = std::chrono::floor<std::chrono::seconds>(time);
  return ToUtc(whole) * 1000 + (time - whole).count();
}

std::string TimeUtils::GetTimeStamp(LocalTime time, std::size_t length) {
  return std::to_string(ConvertDateTimeToInt(time)).substr(0, length);
}

LocalTime TimeUtils::ConvertStringToDateTime(std::string_view timeStamp) {
  std::int64_t ms = 0;
  const char* end = timeStamp.data() + timeStamp.size();
  const auto [stop, error] = std::from_chars(timeStamp.data(), end, ms);
  if (timeStamp.empty() || error != std::errc() || stop != end)
    throw std::invalid_argument("not a time stamp: \"" + std::string(timeStamp) + "\"");
  return FromUtcMilliseconds(ms);
}

LocalTime TimeUtils::GetDateTimeFrom1970Ticks(std::int64_t epochSeconds) { return ToLocal(epochSeconds); }

bool TimeUtils::IsTime(std::int64_t epochSeconds, double minutes) {
  const double now = std::chrono::duration<double>(std::chrono::system_clock::now().time_since_epoch()).count();
  const double window = minutes * 60;
  const auto moment = static_cast<double>(epochSeconds);
  return moment > now - window && moment < now + window;
}

bool TimeUtils::IsTime(std::string_view prefix) {
  return prefix == GetTimeStamp(Now(), kFullStampDigits).substr(0, kIsTimeDigits);
}

}  // namespace Velnari::DIradi
