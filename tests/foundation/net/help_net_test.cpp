// The request helpers of Help: the hash the server checks, the device's
// identifier, the time text.

#include <gmock/gmock.h>

#include "engine/storage/preferences.h"
#include "foundation/net/help_net.h"
#include "foundation/net/network_service.h"
#include "support/engine_fixture.h"

namespace velnari_test {
namespace {

namespace Help = Velnari::Help;
using ::testing::MatchesRegex;

TEST(GetMD5, HashesTheTextsBytes) {
  const struct {
    const char* text;
    const char* md5;
  } cases[] = {
      {"", "d41d8cd98f00b204e9800998ecf8427e"},
      {"abc", "900150983cd24fb0d6963f7d28e17f72"},
      {"名字", "689fad203a167d542c12bdc46f27e921"},  // UTF-8 bytes
  };
  for (const auto& c : cases) EXPECT_EQ(Help::GetMD5(c.text), c.md5) << c.text;
  EXPECT_EQ(Help::GetMD5(std::string("a\0b", 3)), "70350f6027bce3713f6b76473084309b");  // every byte counts
}

class HelpNetTest : public EngineTest {};

TEST_F(HelpNetTest, TheDeviceIdIsRandomAndKept) {
  const std::string id = Help::GetDeviceID();
  EXPECT_THAT(id, MatchesRegex("[0-9a-f]{32}"));
  EXPECT_EQ(Help::GetDeviceID(), id);
  engine::Prefs().DeleteAll();
  EXPECT_NE(Help::GetDeviceID(), id);  // a fresh install gets a fresh one
}

TEST_F(HelpNetTest, TimeAndTokenTexts) {
  EXPECT_THAT(Help::GetCurrTime(), MatchesRegex("20[0-9]{12}"));
  EXPECT_EQ(Help::GetChannelPlanfrom(), "android");
  EXPECT_EQ(Help::GetclientVersion(), "1.0");
  EXPECT_THAT(Velnari::NetworkService::creatToken(), MatchesRegex("[0-9a-f]{32}"));
}

}  // namespace
}  // namespace velnari_test
