// File-name time stamps: the form written and the suffix taken off
// scenario bundle names.

#include "foundation/util/time_stamp.h"

#include <gtest/gtest.h>

namespace velnari_test {
namespace {

using namespace std::chrono;
using namespace std::chrono_literals;
using Velnari::Utils::TimeStamp;

TEST(TimeStamp, RemovesOnlyAnUnderscoreAndFourteenDigits) {
  const struct {
    const char* name;
    const char* expected;
  } cases[] = {
      {"dance_20240305140709", "dance"},
      {"_20240305140709", ""},
      {"dance_2024030514070x", "dance_2024030514070x"},  // the last is a letter
      {"dance-20240305140709", "dance-20240305140709"},  // no underscore
      {"dance_2024030514070", "dance_2024030514070"},    // 13 digits
      {"_2024030514070", "_2024030514070"},              // fewer than 15 characters
      {"", ""},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(TimeStamp::RemoveTimeStampSuffix(c.name), c.expected) << c.name;
    EXPECT_EQ(TimeStamp::EndWithTimeStamp(c.name), std::string(c.name) != c.expected) << c.name;
  }
}

TEST(TimeStamp, IsTheLocalTimeToTheSecond) {
  EXPECT_EQ(TimeStamp::StampAt(local_days(2024y / 3 / 5) + 14h + 7min + 9s + 999ms), "_20240305140709");
  const std::string now = TimeStamp::GetTimeStampForFile();
  EXPECT_TRUE(TimeStamp::EndWithTimeStamp(now)) << now;
  EXPECT_EQ(now.size(), TimeStamp::kLength);
}

}  // namespace
}  // namespace velnari_test
