/*
 * Checks the two ways in which a host reaches component methods by name: SendMessage, which runs
 * them at once and throws MessageError for a wrong name, and PostMessage, which queues them from
 * any thread for the next frame. Queued errors have no caller left to catch them, so they end up
 * as console lines. The fixture sets up two objects, Desk and Pair, and the order of the calls in
 * CallLog serves as proof of delivery.
 */
#include <stdexcept>
#include <thread>

#include <gmock/gmock.h>

#include "engine/core/engine.h"
#include "engine/core/field_traits.h"
#include "engine/core/object.h"
#include "support/call_log.h"
#include "support/engine_fixture.h"

namespace {

using engine::MessageError;
using engine::Object;
using testing::Contains;
using testing::ElementsAre;
using testing::HasSubstr;
using testing::IsEmpty;
using velnari_test::CallLog;
using velnari_test::Probe;

/// Takes host messages with no text, with a text by reference or by value.
class Receiver : public engine::Component {
 public:
  void Ping() { CallLog::Add("ping"); }
  void Say(const std::string& text) { CallLog::Add("say " + text); }
  void Shout(std::string text) { CallLog::Add("shout " + text); }
  // The text comes back in the exception, so the console line can show that the argument arrived.
  void Fail(const std::string& text) { throw std::runtime_error("cannot " + text); }

  // The string is what a sender has to match, and a method that is not listed cannot be reached by
  // a message.
  static void Describe(engine::Describer<Receiver>& d) {
    d.Message("Ping", &Receiver::Ping)
        .Message("Say", &Receiver::Say)
        .Message("Shout", &Receiver::Shout)
        .Message("Fail", &Receiver::Fail);
  }
};

/// Takes "Say" by destroying itself first.
class Leaver : public engine::Component {
 public:
  // The log line comes after the destruction, while the call is still running. On Pair this
  // component stands before two Receivers, so the delivery has to carry on through a component
  // list that has just changed.
  void Say(const std::string&) {
    engine::Engine::Current().DestroyImmediate(*this);
    CallLog::Add("leaver gone");
  }
  static void Describe(engine::Describer<Leaver>& d) { d.Message("Say", &Leaver::Say); }
};

class MessageTest : public velnari_test::EngineTest {
 protected:
  MessageTest() {
    engine().registry().Register<Receiver>("Receiver");
    engine().registry().Register<Leaver>("Leaver");
    auto& desk = Object::Create("Desk");
    desk.AddComponent<Receiver>();
    desk.AddComponent<Probe>("desk");
    auto& pair = Object::Create("Pair");
    pair.AddComponent<Leaver>();
    pair.AddComponent<Receiver>();
    pair.AddComponent<Receiver>();
    // The first frame uses up Start, so later frames log no more than Update and LateUpdate for
    // the desk's Probe.
    Frames(1);
    CallLog::Take();
  }
};

TEST_F(MessageTest, ReachesEveryComponentWithTheMethod) {
  // The rows share one world, so their order matters: "both" removes the Leaver from Pair, and
  // "again" then reaches just the two Receivers. A method without a parameter takes an argument
  // and ignores it.
  const struct {
    const char* object;
    const char* method;
    std::optional<std::string> argument;
    std::vector<std::string> expected;
  } cases[] = {
      {"Desk", "Ping", std::nullopt, {"ping"}},
      {"Desk", "Ping", "ignored", {"ping"}},
      {"Desk", "Say", "hello", {"say hello"}},
      {"Desk", "Say", std::nullopt, {"say "}},  // a null argument reads as ""
      {"Desk", "Shout", std::nullopt, {"shout "}},
      {"Desk", "Shout", "hey", {"shout hey"}},
      {"Pair", "Say", "both", {"leaver gone", "say both", "say both"}},
      {"Pair", "Say", "again", {"say again", "say again"}},
  };
  for (const auto& c : cases) {
    engine().SendMessage(c.object, c.method, c.argument);
    EXPECT_EQ(CallLog::Take(), c.expected) << c.object << "." << c.method;
  }
  EXPECT_THAT(engine().console().lines(), IsEmpty());
}

TEST_F(MessageTest, AnUnknownObjectOrMethodIsAnError) {
  // An inactive object counts as not found, so Pair gives the same error as a name that was never
  // used.
  engine().FindObject("Pair")->SetActive(false);
  const struct {
    const char* object;
    const char* method;
    const char* error;
  } cases[] = {
      {"Nobody", "Ping", "no active object named \"Nobody\""},
      {"Pair", "Say", "no active object named \"Pair\""},
      {"Desk", "Dance", "\"Desk\" has no method \"Dance\""},
      {"Desk", "ping", "\"Desk\" has no method \"ping\""},
  };
  for (const auto& c : cases) {
    try {
      engine().SendMessage(c.object, c.method, std::nullopt);
      // Reached only if SendMessage returned without throwing.
      ADD_FAILURE() << c.object << "." << c.method << " was delivered";
    } catch (const MessageError& e) {
      EXPECT_THAT(e.what(), HasSubstr(c.error));
    }
  }
  // A refused message must not have run a method before the error was raised.
  EXPECT_THAT(CallLog::Take(), IsEmpty());
}

TEST_F(MessageTest, AThrowingMethodIsLoggedNotPassedOn) {
  EXPECT_NO_THROW(engine().SendMessage("Desk", "Fail", "fly"));
  EXPECT_THAT(engine().console().lines(), ElementsAre("error: Receiver.Fail failed: cannot fly"));
  Frames(1);
  EXPECT_THAT(CallLog::Take(), Contains("desk.Update")) << "the engine goes on";
}

TEST_F(MessageTest, PostedMessagesRunAtStepOneOfTheNextFrame) {
  constexpr int kThreads = 4, kEach = 50;
  std::vector<std::thread> threads;
  for (int t = 0; t < kThreads; ++t)
    threads.emplace_back([this] {
      for (int i = 0; i < kEach; ++i) engine().PostMessage("Desk", "Ping", std::nullopt);
    });
  // Joining first fixes the order: the 4 x 50 = 200 pings are in the queue before "last" is
  // posted. How the threads interleave does not matter, as the pings are all alike.
  for (auto& thread : threads) thread.join();
  engine().PostMessage("Desk", "Say", "last");
  // Posting to an unknown object does not throw here; the name is looked up when the message runs,
  // and the failure is logged then.
  engine().PostMessage("Nobody", "Say", std::nullopt);
  EXPECT_THAT(CallLog::Take(), IsEmpty()) << "nothing runs before the frame";

  Frames(1);
  std::vector<std::string> expected(kThreads * kEach, "ping");
  expected.insert(expected.end(), {"say last", "desk.Update", "desk.LateUpdate"});
  EXPECT_EQ(CallLog::Take(), expected);
  EXPECT_THAT(engine().console().lines(),
              ElementsAre("error: message Nobody.Say dropped: no active object named \"Nobody\""));
}

TEST_F(MessageTest, HostPostsPastTheBoundAreRefusedAndNothingQueuedIsLost) {
  constexpr std::size_t kLimit = engine::Engine::kMaxQueuedFromHost;
  for (std::size_t i = 0; i < kLimit; ++i) engine().PostMessage("Desk", "Say", std::to_string(i));
  EXPECT_THROW(engine().PostMessage("Desk", "Say", "one too many"), engine::QueueFullError);
  // PostFromHost draws on the same bound as PostMessage, so the full queue refuses it as well.
  EXPECT_THROW(engine().PostFromHost([] { CallLog::Add("report"); }), engine::QueueFullError);
  engine().Post([] { CallLog::Add("the engine's own work"); });  // not bounded

  Frames(1);
  std::vector<std::string> log = CallLog::Take();
  // The three extra entries are the engine's own work, desk.Update and desk.LateUpdate. Neither
  // refused post left a trace.
  ASSERT_EQ(log.size(), kLimit + 3);
  EXPECT_EQ(log.front(), "say 0");
  EXPECT_EQ(log[kLimit - 1], "say " + std::to_string(kLimit - 1));
  EXPECT_EQ(log[kLimit], "the engine's own work");

  // The bytes are bounded too: two texts of half the bound do not both fit.
  const std::string half(engine::Engine::kMaxQueuedBytesFromHost / 2, 'x');
  // This fits because the frame above emptied the queue and gave the room back.
  engine().PostMessage("Desk", "Say", half);
  EXPECT_THROW(engine().PostMessage("Desk", "Say", half), engine::QueueFullError);
  // A refusal does not close the queue: a small message still gets in after the large one was
  // turned away.
  engine().PostMessage("Desk", "Ping", std::nullopt);
  Frames(1);
  EXPECT_THAT(CallLog::Take(), ElementsAre("say " + half, "ping", "desk.Update", "desk.LateUpdate"));
}

}  // namespace
