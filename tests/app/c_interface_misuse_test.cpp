// What a careless or hostile host may do through the C interface: calls from
// inside the engine's own calls, from many threads at once, floods, texts
// that are not UTF-8 and texts of any length. Each is refused with an error
// or done, and the engine goes on.

#include <atomic>
#include <cstring>
#include <functional>
#include <latch>
#include <string>
#include <thread>
#include <vector>

#include <gmock/gmock.h>
#include <nlohmann/json.hpp>

#include "support/host_session.h"

namespace velnari_test {
namespace {

using ::testing::AllOf;
using ::testing::ElementsAre;
using ::testing::HasSubstr;
using ::testing::IsEmpty;
using ::testing::SizeIs;

/// The most of a host's text that an error repeats, with room for the words
/// around it.
constexpr std::size_t kMostEchoed = 4096 + 200;
constexpr std::size_t kTenMegabytes = 10 << 20;

// Fixture for calls the engine must refuse or survive. Its helpers serve two kinds of test:
// Settings() those that call velnari_start themselves, StartHome() those that need a loaded scene
// before they misbehave.
class CInterfaceMisuse : public HostTest {
 protected:
  // Complete settings as JSON text, for tests that pass devices, start from several threads or
  // damage the text before the engine sees it.
  std::string Settings() const {
    return nlohmann::json({{"packaged_data", packaged()},
                           {"persistent_data", (dir() / "persistent").string()},
                           {"screen_width", 64},
                           {"screen_height", 48},
                           {"host_library", VELNARI_TEST_PLUGIN_PATH}})
        .dump();
  }
  /// Starts and runs until Home is loaded and takes messages.
  void StartHome() {
    // The reports of the first scene's load are thrown away at the end, so a test that counts
    // reports afterwards counts only those it caused.
    Start();
    Seconds(0.5);
    TakeReports();
  }
};

/// What a host function saw when it called back into the engine.
struct Reentry {
  // Doubles as the guard that lets the re-entry happen once: the callback goes on only when the
  // count was still 0.
  int calls = 0;
  // Starts at -1, which also counts as a refusal, so the result means something only once calls
  // shows that the callback ran.
  int frame_result = -1;
  std::string stop_error, frame_error, start_error;
};

TEST_F(CInterfaceMisuse, StopFrameOrStartFromInsideAHostFunctionIsRefused) {
  Reentry seen;
  // A C callback carries no captures, so the lambda reaches the test's state through the data
  // pointer. It is set before Start() because the awaited report comes during the first frames.
  vhp_set_listener(
      [](const vhp_call* call, void* data) {
        auto& s = *static_cast<Reentry*>(data);
        // The count goes up only for the awaited name, as || skips its right side for the others.
        // The first such report passes with 0; a later one returns here.
        if (std::string(call->name) != "_loadSceneAssetsComplete" || s.calls++) return;
        velnari_stop();
        // Copied at once, since the next call into the engine replaces the text.
        s.stop_error = velnari_last_error();
        s.frame_result = velnari_frame(kFrame);
        s.frame_error = velnari_last_error();
        // "{}" lacks every required setting, yet the error expected below is about the running
        // engine: that check has to come before the settings are read.
        EXPECT_NE(velnari_start("{}", nullptr), 0);
        s.start_error = velnari_last_error();
      },
      &seen);
  Start();
  Seconds(0.5);  // up to Home's assets report
  ASSERT_EQ(seen.calls, 1);
  EXPECT_THAT(seen.stop_error, HasSubstr("velnari_stop: called from inside a host function; the engine goes on"));
  EXPECT_NE(seen.frame_result, 0);
  EXPECT_THAT(seen.frame_error, HasSubstr("velnari_frame:"));
  EXPECT_THAT(seen.start_error, HasSubstr("velnari_start: the engine is already running"));

  // Old reports are dropped so that the completed load below can only come from an engine that
  // survived the three refused calls.
  TakeReports();
  Send("[Home]", "LoadScene", "Greeting");
  Seconds(0.5);
  EXPECT_THAT(TakeReports(), testing::Contains("_loadSceneComplete(\"Greeting\")")) << "the engine still runs";
}

TEST_F(CInterfaceMisuse, StopFromInsideAFrameIsRefused) {
  // The window's present callback runs at step 8 of a frame.
  struct Seen {
    int presents = 0;
    std::string error;
  } seen;
  velnari_window_device window{&seen, [](void* user, const uint8_t*, int, int) {
                                 auto& s = *static_cast<Seen*>(user);
                                 // Counts each frame but tries the stop only in the first: with
                                 // three frames presents ends at 3, and the second and third
                                 // return here.
                                 if (s.presents++) return;
                                 velnari_stop();
                                 s.error = velnari_last_error();
                               }};
  // Zeroed first, so that the window is the one device handed over.
  velnari_devices devices{};
  devices.size = sizeof devices;
  devices.window = &window;
  ASSERT_EQ(velnari_start(Settings().c_str(), &devices), 0) << velnari_last_error();
  Frames(3);
  EXPECT_EQ(seen.presents, 3) << "frames go on after the refused stop";
  // The wording differs from the refusal inside a host function, so the two cases stay
  // distinguishable to a host.
  EXPECT_THAT(seen.error, HasSubstr("velnari_stop: called from inside a frame; the engine goes on running"));
}

/// Eight threads start at once; one wins and runs the engine, the others
/// are refused and then try what only the engine's thread may do.
TEST_F(CInterfaceMisuse, OfEightStartsAtOnceOneWinsAndOnlyItsThreadDrivesTheEngine) {
  constexpr int kThreads = 8;
  const std::string settings = Settings();
  // Three meeting points, which each thread must pass once on either branch or the rest wait
  // forever. The first lines the starts up, the second keeps the winner from stopping before every
  // start has been answered, and the third keeps the engine alive until the losers have made their
  // calls.
  std::latch ready(kThreads), started(kThreads), done(kThreads);
  struct Result {
    int start = -1;
    std::string start_error;
    int frame = -1, send = -1, read = -1;
    std::string frame_error, stop_error;
  };
  // Sized before any thread exists: each thread writes its own element without a lock, no
  // reallocation moves them, and they are read only after the joins.
  std::vector<Result> results(kThreads);
  std::vector<std::thread> threads;
  for (int t = 0; t < kThreads; ++t)
    threads.emplace_back([&, t] {
      // t is captured by value, because the loop goes on changing its own while the threads run.
      Result& r = results[t];
      ready.arrive_and_wait();
      r.start = velnari_start(settings.c_str(), nullptr);
      // Several threads fail at the same time with different errors, so this relies on each thread
      // reading back its own.
      r.start_error = velnari_last_error();
      started.arrive_and_wait();
      if (r.start == 0) {
        // Frames run while the others call in, so the refusals are tried against a busy engine and
        // not an idle one.
        for (int i = 0; i < 30; ++i) velnari_frame(kFrame);
        done.arrive_and_wait();  // the others are through before the stop
        velnari_stop();
        r.stop_error = velnari_last_error();
        return;
      }
      r.frame = velnari_frame(kFrame);
      r.frame_error = velnari_last_error();
      std::uint8_t pixel[4];
      r.read = velnari_read_screen(pixel, sizeof pixel);
      velnari_stop();
      r.stop_error = velnari_last_error();
      // Of the losers' calls this is the one that succeeds: posting is allowed from any thread,
      // driving the engine is not.
      r.send = velnari_send_message("[Home]", "CharacterIsChange", nullptr);
      done.arrive_and_wait();
    });
  for (auto& thread : threads) thread.join();

  int winners = 0;
  for (const Result& r : results) {
    if (r.start == 0) {
      ++winners;
      EXPECT_EQ(r.stop_error, "");
      continue;
    }
    EXPECT_THAT(r.start_error, HasSubstr("velnari_start: the engine is already running"));
    EXPECT_NE(r.frame, 0);
    EXPECT_THAT(r.frame_error, HasSubstr("velnari_frame: call it on the thread that started the engine"));
    EXPECT_NE(r.read, 0);
    EXPECT_THAT(r.stop_error, HasSubstr("velnari_stop: call it on the thread that started the engine"));
    EXPECT_EQ(r.send, 0) << "messages from other threads are queued";
  }
  EXPECT_EQ(winners, 1);
  EXPECT_NE(velnari_frame(kFrame), 0) << "the winner stopped the engine";
  Start();  // and a new one starts cleanly
  Frames(1);
}

TEST_F(CInterfaceMisuse, AFloodOfPostsIsRefusedPastTheBoundAndLosesNothingQueued) {
  StartHome();
  int accepted = 0;
  std::vector<std::string> refusals;
  // Posts from another thread are queued, while on the engine's thread a message runs at once.
  // Joining before any frame keeps the queue from draining, so the numbers are exact: of 1074
  // posts 1024 are accepted and 50 refused.
  std::thread([&] {
    for (int i = 0; i < VELNARI_QUEUED_CALLS_MAX + 50; ++i) {
      // An unknown scene makes each delivered message leave exactly one error, and the number in
      // it shows which message it was.
      const std::string scene = "Nowhere " + std::to_string(i);
      if (velnari_send_message("[Home]", "LoadScene", scene.c_str()) == 0)
        ++accepted;
      else
        refusals.push_back(velnari_last_error());
    }
    EXPECT_NE(velnari_set_focus(0), 0) << "reports share the bound";
  }).join();
  EXPECT_EQ(accepted, VELNARI_QUEUED_CALLS_MAX);
  ASSERT_THAT(refusals, SizeIs(50));
  EXPECT_THAT(refusals.front(), HasSubstr("velnari_send_message: 1024 calls already wait for the next frame"));

  Frames(1);
  const std::vector<std::string> reports = TakeReports();
  ASSERT_THAT(reports, SizeIs(VELNARI_QUEUED_CALLS_MAX)) << "every queued message was delivered";
  // Samples 0, 100, 200 and so on to 1000; a lost or reordered message would shift the numbers
  // that follow it.
  for (int i = 0; i < VELNARI_QUEUED_CALLS_MAX; i += 100)
    EXPECT_EQ(reports[i], "_unityLogError(\"Home::LoadScene unknown scene : Nowhere " + std::to_string(i) + "\")");
  int result = -1;
  std::thread([&] { result = velnari_send_message("[Home]", "LoadScene", "Greeting"); }).join();
  EXPECT_EQ(result, 0) << "the queue takes posts again after the frame";
}

TEST_F(CInterfaceMisuse, TextsThatAreNotUtf8AreRefusedNamingTheArgument) {
  StartHome();
  const std::string bad = std::string("Gre") + "\xC3\x28" + "ting";  // a lead byte without its continuation
  /// The error of a call that should fail; "" when it did not.
  const auto error_of = [](int result) { return std::string(result == 0 ? "" : velnari_last_error()); };
  // Each call is wrapped in a function so that it runs in the loop below, next to the check of its
  // own error.
  const struct {
    const char* argument;
    std::function<std::string()> call;
  } cases[] = {
      {"object", [&] { return error_of(velnari_send_message(bad.c_str(), "LoadScene", "Greeting")); }},
      {"method", [&] { return error_of(velnari_send_message("[Home]", bad.c_str(), "Greeting")); }},
      {"argument", [&] { return error_of(velnari_send_message("[Home]", "LoadScene", bad.c_str())); }},
      {"name", [&] { return error_of(velnari_key(bad.c_str(), 1)); }},
      {"argument", [&] {  // from another thread, where it would be queued
         std::string error;
         // These three bytes have the shape of a UTF-8 sequence but encode the surrogate U+D800,
         // which UTF-8 forbids. The poster itself gets the error, so the check happens before
         // queuing.
         std::thread([&] { error = error_of(velnari_send_message("[Home]", "LoadScene", "\xED\xA0\x80")); }).join();
         return error;
       }},
  };
  for (const auto& c : cases) EXPECT_THAT(c.call(), HasSubstr(std::string(c.argument) + " is not UTF-8")) << c.argument;
  Frames(2);
  EXPECT_THAT(TakeReports(), IsEmpty()) << "nothing refused was delivered";

  // A running engine would refuse the next start for that reason and hide the error wanted here.
  velnari_stop();
  nlohmann::json settings = nlohmann::json::parse(Settings());
  settings["language"] = "en";
  std::string text = settings.dump();
  // The bad byte goes in after dump(), which throws on strings that are not UTF-8. Four characters
  // replace four, and 0xFF occurs nowhere in valid UTF-8.
  text.replace(text.find("\"en\""), 4, "\"e\xFF\"");
  EXPECT_NE(velnari_start(text.c_str(), nullptr), 0);
  EXPECT_THAT(velnari_last_error(), HasSubstr("velnari_start: settings_json is not UTF-8"));
}

TEST_F(CInterfaceMisuse, TenMegabyteTextsAreTakenAndEchoedCut) {
  StartHome();
  const std::string huge(kTenMegabytes, 'x');
  Send("[Home]", "LoadScene", huge.c_str());
  const std::vector<std::string> reports = TakeReports();
  ASSERT_THAT(reports, SizeIs(1));
  // The total counts the whole message before the cut: 32 characters of wording plus 10 ×
  // 1,048,576 = 10,485,760 of text make 10,485,792.
  EXPECT_THAT(reports[0], AllOf(HasSubstr("Home::LoadScene unknown scene : xxx"), HasSubstr("10485792 bytes in all")));
  EXPECT_LT(reports[0].size(), kMostEchoed);

  // The same bound must hold where the long text is an object's or a key's name and comes back
  // through velnari_last_error.
  EXPECT_NE(velnari_send_message(huge.c_str(), "LoadScene", "Greeting"), 0);
  EXPECT_THAT(velnari_last_error(), HasSubstr("no active object named \"xxx"));
  EXPECT_LT(std::strlen(velnari_last_error()), kMostEchoed);
  EXPECT_NE(velnari_key(huge.c_str(), 1), 0);
  EXPECT_LT(std::strlen(velnari_last_error()), kMostEchoed);

  int result = -1;
  std::thread([&] { result = velnari_send_message("[Home]", "LoadScene", huge.c_str()); }).join();
  EXPECT_EQ(result, 0) << "a large message is queued whole";
  Frames(1);
  // One report shows that the queued copy arrived and was answered like the direct call.
  EXPECT_THAT(TakeReports(), SizeIs(1));
}

}  // namespace
}  // namespace velnari_test
