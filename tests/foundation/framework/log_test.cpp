// The framework log: what each level hands over, what reaches the console,
// and the heads on its lines.

#include <gmock/gmock.h>

#include "foundation/framework/log.h"
#include "support/engine_fixture.h"

namespace velnari_test {
namespace {

using ::testing::ElementsAre;
using ::testing::MatchesRegex;
using namespace std::chrono;
using namespace std::chrono_literals;
using Velnari::DIradi::FrameworkError;
using Velnari::DIradi::LogHelper;
using Velnari::DIradi::LogLevel;
namespace Log = Velnari::DIradi::Log;

/// Keeps what the log hands over instead of writing it.
class Recorder : public Log::ILogHelper {
 public:
  struct Line {
    LogLevel level;
    std::string text;
    // Lets a test compare whole lines, level and text together, inside ElementsAre.
    bool operator==(const Line&) const = default;
  };
  // Takes Fatal like any other level and does not raise, so a test with this helper runs on past
  // Log::Fatal.
  void Log(LogLevel level, const std::string& message) override { lines.push_back({level, message}); }
  std::vector<Line> lines;
};

class LogTest : public EngineTest {
 protected:
  // The log and the test share ownership of the recorder, so its lines can still be read if the
  // log lets go of it.
  std::shared_ptr<Recorder> Record() {
    auto recorder = std::make_shared<Recorder>();
    Log::SetLogHelper(recorder);
    return recorder;
  }
};

// A scoped enum does not convert to a number by itself, so the formatter has to handle it. The
// value 3 cannot be mistaken for a position counted from 0.
enum class Fruit { kApple = 3 };
struct Named {
  std::string ToString() const { return "named"; }
};

TEST(LogFormat, ReplacesNumberedPlaceholders) {
  const struct {
    const char* format;
    std::vector<std::string> args;
    const char* expected;
  } cases[] = {
      {"A {0} B {1}", {"1", "x"}, "A 1 B x"},
      {"{1}{0}{1}", {"a", "b"}, "bab"},            // any order, repeated
      {"{0} and {2}", {"a"}, "a and "},            // an absent argument gives nothing
      {"{{0}} is {0}", {"x"}, "{0} is x"},          // doubled braces stand for one
      {"{\"type\":{0}}", {"1"}, "{\"type\":1}"},    // other braces stay
      {"{x} {} { 0} {0", {"a"}, "{x} {} { 0} {0"},  // not placeholders
      {"{99999999999999999999999}", {"a"}, ""},     // an index past any list
  };
  // Only digits directly between single braces make a placeholder. An index with no argument gives
  // nothing, and so does one too long for an integer, which must not overflow into a valid
  // position.
  for (const auto& c : cases) EXPECT_EQ(Log::Format(c.format, c.args), c.expected) << c.format;
}

TEST_F(LogTest, EachLevelHandsItsNumberAndFormattedText) {
  auto recorder = Record();
  // Without arguments the message is passed on as it stands, so text that happens to contain
  // braces is not altered.
  Log::Debug("plain {0}");  // a message alone is not formatted
  Log::Info("A {0} B {1}", 1, "x");
  // A bool is written with a capital letter, a float in its shortest form and an enum as its
  // number.
  Log::Warning("{0} {1} {2}", true, 0.1f, Fruit::kApple);
  Log::Error("{0}", Named{});
  // A vector is spread over the placeholders: its first element fills {0} and its second {1}.
  Log::Fatal("{0}|{1}", std::vector<std::string>{"from", "array"});
  Log::Info(std::string("text object"));
  EXPECT_THAT(recorder->lines, ElementsAre(Recorder::Line{LogLevel::Debug, "plain {0}"},
                                           Recorder::Line{LogLevel::Info, "A 1 B x"},
                                           Recorder::Line{LogLevel::Warning, "True 0.1 3"},
                                           Recorder::Line{LogLevel::Error, "named"},
                                           Recorder::Line{LogLevel::Fatal, "from|array"},
                                           Recorder::Line{LogLevel::Info, "text object"}));
  EXPECT_EQ(static_cast<int>(LogLevel::Fatal), 4);
}

TEST_F(LogTest, ConsoleLinesCarryAHeadExceptErrors) {
  // The head is a date, a time and three digits of milliseconds in square brackets. The test
  // matches its shape only, since the clock decides the digits.
  const std::string head = R"(\[[0-9]{4}-[0-9]{2}-[0-9]{2} [0-9]{2}:[0-9]{2}:[0-9]{2} [0-9]{3}\] )";
  Log::Debug("d");
  Log::Info("i {0}", 1);
  Log::Warning("w");
  Log::Error("e");
  EXPECT_THAT(engine().console().lines(),
              ElementsAre(MatchesRegex(head + "d"), MatchesRegex(head + "i 1"), MatchesRegex("warning: " + head + "w"),
                          "error: e"));
}

TEST_F(LogTest, FatalRaisesItsTextAndWritesNothing) {
  // The raising is done by the default helper, which is in place here because no recorder was set.
  // The arguments are filled in before the text becomes the error's message.
  try {
    Log::Fatal("broken {0}", 7);
    FAIL() << "Fatal returned";
  } catch (const FrameworkError& e) {
    EXPECT_STREQ(e.what(), "broken 7");
  }
  LogHelper helper;
  // A number outside the enum is refused as well, rather than written under some default level.
  EXPECT_THROW(helper.Log(static_cast<LogLevel>(9), "unknown level"), FrameworkError);
  EXPECT_TRUE(engine().console().lines().empty());
}

TEST_F(LogTest, NoHelperOrNullMessageRaises) {
  const char* missing = nullptr;
  // Building a std::string from a null pointer is undefined, so the pointer has to be checked
  // before the message is converted.
  EXPECT_THROW(Log::Info(missing), FrameworkError);
  // With no helper at all even an Info raises, so the mistake shows at the first message.
  Log::SetLogHelper(nullptr);
  try {
    Log::Info("x");
    FAIL() << "logged without a helper";
  } catch (const FrameworkError& e) {
    EXPECT_STREQ(e.what(), Log::LogText::kHelperInvalid);
  }
}

TEST(LogHead, IsLocalDateTimeWithMilliseconds) {
  // Builds the moment from local calendar time, so the expected texts hold in whatever time zone
  // the test runs.
  const auto at = [](year_month_day day, milliseconds time) { return local_days(day) + time; };
  // Every part is padded to a fixed width: 42 milliseconds become "042" and month 3 becomes "03".
  EXPECT_EQ(LogHelper::HeadAt(at(2024y / 3 / 5, 14h + 7min + 9s + 42ms)), "[2024-03-05 14:07:09 042] ");
  EXPECT_EQ(LogHelper::HeadAt(at(1999y / 12 / 31, 23h + 59min + 59s + 999ms)), "[1999-12-31 23:59:59 999] ");
}

// Uses no fixture, so no engine is running. An ordinary message then has nowhere to go and is
// dropped quietly, but a fatal one must still stop its caller.
TEST(LogWithoutEngine, FatalStillRaises) {
  EXPECT_NO_THROW(Log::Info("nowhere"));
  EXPECT_THROW(Log::Fatal("x"), FrameworkError);
}

}  // namespace
}  // namespace velnari_test
