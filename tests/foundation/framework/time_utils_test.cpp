/*
 * Pins down how times turn into numeric stamps and back in a chosen time zone. Each zone-dependent
 * test first sets the process's TZ variable through the fixture, then compares TimeUtils results
 * with fixed values or with the current clock. Stamps count milliseconds from the 1970 epoch in
 * UTC, while the local times beside them are wall-clock readings, so the same stamp is paired with
 * different readings in different zones. Tests against the current clock leave room for time
 * passing between two calls.
 */
#include "foundation/framework/time_utils.h"

#include <stdlib.h>
#include <time.h>

#include <algorithm>
#include <cctype>
#include <optional>
#include <stdexcept>
#include <string>

#include <gtest/gtest.h>

namespace Velnari::DIradi {
namespace {

using namespace std::chrono;
using namespace std::chrono_literals;

constexpr const char* kUtc = "UTC0";
constexpr const char* kTokyo = "JST-9";
// POSIX zone rules count hours west of UTC, so CET-1 is one hour ahead. Summer time runs from the
// last Sunday of March to the last Sunday of October, ending at 3:00. The rule stands in the
// string, so no zone database is needed.
constexpr const char* kBerlin = "CET-1CEST,M3.5.0,M10.5.0/3";
constexpr const char* kNewYork = "EST5EDT,M3.2.0,M11.1.0";

LocalTime At(year_month_day day, milliseconds time_of_day) { return local_days(day) + time_of_day; }

/// Fixes the C library's time zone for one test and restores it after.
class TimeUtilsTest : public ::testing::Test {
 protected:
  TimeUtilsTest() {
    // Copied into a string, because a later setenv may invalidate the pointer getenv returned. An
    // unset TZ leaves saved_ empty, which the destructor must tell apart from a TZ set to some
    // text.
    if (const char* zone = getenv("TZ")) saved_ = zone;
  }
  ~TimeUtilsTest() override {
    if (saved_)
      setenv("TZ", saved_->c_str(), 1);
    else
      unsetenv("TZ");
    tzset();
  }
  void SetZone(const char* zone) {
    setenv("TZ", zone, 1);
    // Changing TZ alone need not reach the C library's cached zone data; tzset makes it read the
    // variable again.
    tzset();
  }

 private:
  std::optional<std::string> saved_;
};

TEST_F(TimeUtilsTest, LocalTimesAndStampsRoundTrip) {
  const struct {
    const char* zone;
    LocalTime local;
    std::int64_t stamp;
  } cases[] = {
      {kUtc, At(1970y / 1 / 1, 0ms), 0},
      {kUtc, At(1969y / 12 / 31, 23h + 59min + 59s + 500ms), -500},  // before the epoch
      {kUtc, At(2024y / 3 / 15, 10h + 30min + 250ms), 1710498600250},
      {kTokyo, At(2024y / 3 / 15, 19h + 30min + 250ms), 1710498600250},
      {kBerlin, At(2024y / 1 / 1, 12h), 1704106800000},  // winter, one hour ahead
      {kBerlin, At(2024y / 7 / 1, 12h), 1719828000000},  // summer, two hours ahead
      {kNewYork, At(1969y / 12 / 31, 19h), 0},
  };
  for (const auto& c : cases) {
    SetZone(c.zone);
    // Tokyo's 19:30:00.250 less nine hours is 10:30:00.250 UTC, hence the same 1710498600250 as in
    // the UTC row.
    EXPECT_EQ(TimeUtils::ConvertDateTimeToInt(c.local), c.stamp) << c.zone << " " << c.stamp;
    EXPECT_EQ(TimeUtils::ConvertStringToDateTime(std::to_string(c.stamp)), c.local) << c.zone << " " << c.stamp;
  }
}

TEST_F(TimeUtilsTest, SecondsAfterTheEpochAreReadInTheLocalZone) {
  SetZone(kTokyo);
  EXPECT_EQ(TimeUtils::GetDateTimeFrom1970Ticks(0), At(1970y / 1 / 1, 9h));
  SetZone(kBerlin);
  // The argument is in seconds, not milliseconds: 1719828000 is 10:00 UTC, and Berlin's summer
  // time makes it 12:00.
  EXPECT_EQ(TimeUtils::GetDateTimeFrom1970Ticks(1719828000), At(2024y / 7 / 1, 12h));
}

TEST_F(TimeUtilsTest, StampsAreCutToTheirLength) {
  SetZone(kUtc);
  const LocalTime time = At(2024y / 3 / 15, 10h + 30min + 250ms);
  const struct {
    std::size_t length;
    const char* expected;
  } cases[] = {
      {13, "1710498600250"},
      {8, "17104986"},
      {0, ""},
      {20, "1710498600250"},  // longer than the number: the whole number
  };
  // The leading digits are kept, so length 8 drops the last five of thirteen and leaves a value
  // that changes every 100 seconds.
  for (const auto& c : cases) EXPECT_EQ(TimeUtils::GetTimeStamp(time, c.length), c.expected) << c.length;
}

TEST_F(TimeUtilsTest, TheStampOfNowHasThirteenDigits) {
  SetZone(kBerlin);
  const std::string stamp = TimeUtils::GetTimeStamp(TimeUtils::Now(), 13);
  EXPECT_EQ(stamp.size(), 13u);
  EXPECT_TRUE(std::all_of(stamp.begin(), stamp.end(), [](unsigned char c) { return std::isdigit(c); })) << stamp;
}

TEST_F(TimeUtilsTest, MalformedStampsAreRefused) {
  // The last text is all digits but exceeds 64 bits; it too must give invalid_argument, not
  // out_of_range.
  for (const char* text : {"", "12a", "abc", " 12", "99999999999999999999"})
    EXPECT_THROW(TimeUtils::ConvertStringToDateTime(text), std::invalid_argument) << '"' << text << '"';
}

TEST_F(TimeUtilsTest, IsTimeWithinMinutesOfNow) {
  SetZone(kNewYork);
  // Offsets of 30 and 90 seconds lie half a minute either side of the one-minute limit, so a slow
  // run does not change the answer.
  const std::int64_t now = duration_cast<seconds>(system_clock::now().time_since_epoch()).count();
  const struct {
    std::int64_t offset;
    double minutes;
    bool expected;
  } cases[] = {
      {0, 1, true}, {30, 1, true}, {-30, 1, true},
      {90, 1, false}, {-90, 1, false},
      {0, 0, false},  // the window is open at both ends
  };
  for (const auto& c : cases)
    EXPECT_EQ(TimeUtils::IsTime(now + c.offset, c.minutes), c.expected) << c.offset << " s, " << c.minutes << " min";
}

TEST_F(TimeUtilsTest, IsTimeMatchesTheFirstEightDigitsOfNow) {
  SetZone(kTokyo);
  const std::string before = TimeUtils::GetTimeStamp(TimeUtils::Now(), 8);
  const bool matches = TimeUtils::IsTime(before);
  const std::string after = TimeUtils::GetTimeStamp(TimeUtils::Now(), 8);
  // The clock may pass a 100-second boundary between the calls. Equal prefixes before and after
  // prove that IsTime saw that same prefix.
  if (before == after) {
    EXPECT_TRUE(matches) << before;  // otherwise the digits just turned over
  }
  EXPECT_FALSE(TimeUtils::IsTime(std::to_string(std::stoll(after) + 1)));
  EXPECT_FALSE(TimeUtils::IsTime(TimeUtils::GetTimeStamp(TimeUtils::Now(), 13)));
}

}  // namespace
}  // namespace Velnari::DIradi
