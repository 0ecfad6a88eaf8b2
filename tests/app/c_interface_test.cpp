// The C interface's own promises: settings, errors, queuing and the screen.

#include <atomic>
#include <chrono>
#include <filesystem>
#include <thread>

#include <gmock/gmock.h>
#include <nlohmann/json.hpp>

#include "support/host_session.h"

namespace velnari_test {
namespace {

using ::testing::ElementsAre;
using ::testing::HasSubstr;
using ::testing::IsEmpty;

// Adds nothing to the shared fixture; it gives these tests a suite name of their own.
class CInterface : public HostTest {};

TEST_F(CInterface, StartRefusesIncompleteSettings) {
  // The smallest set a start accepts. host_library is not in it, so a start without one is not
  // refused for that.
  const nlohmann::json complete = {{"packaged_data", packaged()},
                                   {"persistent_data", (dir() / "persistent").string()},
                                   {"screen_width", 64},
                                   {"screen_height", 48}};
  for (const char* missing : {"packaged_data", "persistent_data", "screen_width", "screen_height"}) {
    // A fresh copy each round, so exactly one key is missing and the error must name that one.
    nlohmann::json settings = complete;
    settings.erase(missing);
    EXPECT_NE(velnari_start(settings.dump().c_str(), nullptr), 0) << missing;
    EXPECT_THAT(velnari_last_error(), HasSubstr(missing));
  }
  EXPECT_NE(velnari_start("not json", nullptr), 0);
  EXPECT_THAT(velnari_last_error(), HasSubstr("not JSON"));
  // Present but out of range: the error has to name the setting just as it does for a missing one.
  nlohmann::json zero_width = complete;
  zero_width["screen_width"] = 0;
  EXPECT_NE(velnari_start(zero_width.dump().c_str(), nullptr), 0);
  EXPECT_THAT(velnari_last_error(), HasSubstr("screen_width"));
}

TEST_F(CInterface, SecondStartWithoutStopIsRefused) {
  Start();
  // Empty settings would be refused anyway; the expected text shows that the running engine is
  // noticed first.
  EXPECT_NE(velnari_start("{}", nullptr), 0);
  EXPECT_THAT(velnari_last_error(), HasSubstr("already running"));
  EXPECT_EQ(velnari_frame(kFrame), 0) << "the first engine still runs";
}

TEST_F(CInterface, CallsBeforeStartFail) {
  EXPECT_NE(velnari_frame(kFrame), 0);
  EXPECT_THAT(velnari_last_error(), HasSubstr("not running"));
  EXPECT_NE(velnari_send_message("[Home]", "LoadScene", "Home"), 0);
}

TEST_F(CInterface, UnknownObjectOrMethodIsAnError) {
  Start();
  // Gives the first scene time to create the [Home] object that the later messages look up.
  Frames(2);
  EXPECT_NE(velnari_send_message("[Nobody]", "LoadScene", "Home"), 0);
  EXPECT_THAT(velnari_last_error(), HasSubstr("no active object named \"[Nobody]\""));
  EXPECT_NE(velnari_send_message("[Home]", "Fly", nullptr), 0);
  EXPECT_THAT(velnari_last_error(), HasSubstr("\"[Home]\" has no method \"Fly\""));
  // A message that succeeds also clears the error left by the one before, which the next line
  // checks.
  EXPECT_EQ(velnari_send_message("[Home]", "CharacterIsChange", nullptr), 0);
  EXPECT_STREQ(velnari_last_error(), "");
}

TEST_F(CInterface, NullArgumentReachesTheMethodAsEmptyText) {
  Start();
  Frames(2);
  // Without this the startup reports would stand in front of the one expected below.
  TakeReports();
  Send("[Home]", "LoadScene", nullptr);
  EXPECT_THAT(TakeReports(), ElementsAre("_unityLogError(\"Home::LoadScene unknown scene : \")"));
}

TEST_F(CInterface, MessageFromInsideAHostFunctionWaitsForTheNextFrame) {
  struct Probe {
    // Lets only the first matching report send, so the two counts around the message are taken
    // once.
    std::atomic<int> sent{0};
    std::size_t calls_before = 0, calls_after = 0;
  } probe;
  vhp_set_listener(
      [](const vhp_call* call, void* data) {
        auto& p = *static_cast<Probe*>(data);
        if (std::string(call->name) != "_loadSceneAssetsComplete" || p.sent++) return;
        // Loading Home reports to the host, so a message run on the spot would raise the count
        // before the second reading. Equal counts mean it was only queued.
        p.calls_before = vhp_call_count();
        velnari_send_message("[Home]", "LoadScene", "Home");
        p.calls_after = vhp_call_count();
      },
      &probe);
  Start();
  // The number matters: the report has to come in the last of these frames. With one frame more
  // the message would already have been delivered, and its reports dropped below; with too few it
  // is never sent.
  Frames(15);  // up to Home's assets report
  ASSERT_EQ(probe.sent, 1);
  EXPECT_EQ(probe.calls_after, probe.calls_before) << "the message ran inside the host function";
  TakeReports();
  Frames(1);
  // Asking for the scene already loaded gives these two reports and no new assets report, so the
  // listener is not set off again.
  EXPECT_THAT(TakeReports(), ElementsAre("_loadSceneComplete(\"Home\")", "_unityShowCurrentSceneSuccess(\"Home\")"));
}

TEST_F(CInterface, MessageFromAnotherThreadWaitsForTheNextFrame) {
  Start();
  Seconds(0.5);
  TakeReports();
  int result = -1;
  // Joined before the checks, so the message is certainly posted when the reports are found empty,
  // and only the frame after that can deliver it.
  std::thread([&] { result = velnari_send_message("[Home]", "LoadScene", "Home"); }).join();
  EXPECT_EQ(result, 0);
  EXPECT_THAT(TakeReports(), IsEmpty());
  Frames(1);
  EXPECT_THAT(TakeReports(), ElementsAre("_loadSceneComplete(\"Home\")", "_unityShowCurrentSceneSuccess(\"Home\")"));
}

TEST_F(CInterface, ReadScreenChecksTheBufferSize) {
  Start();
  Frames(1);
  // One byte short of 64 × 48 × 4 = 12288. The 0xAB filling shows whether a refused read touched
  // the buffer.
  std::vector<uint8_t> small(64 * 48 * 4 - 1, 0xAB);
  EXPECT_NE(velnari_read_screen(small.data(), small.size()), 0);
  EXPECT_THAT(velnari_last_error(), HasSubstr("needs 12288"));
  EXPECT_TRUE(std::all_of(small.begin(), small.end(), [](uint8_t b) { return b == 0xAB; })) << "nothing written";
  std::vector<uint8_t> screen(64 * 48 * 4, 0xAB);
  EXPECT_EQ(velnari_read_screen(screen.data(), screen.size()), 0);
  // Byte 3 is the alpha of the first pixel.
  EXPECT_EQ(screen[3], 255) << "opaque";
}

/// A scene whose one camera clears the top-left quarter of the screen to red.
constexpr const char* kCornerCameraScene = R"({"objects": [{"name": "Corner", "components": [
    {"type": "Camera", "backgroundColor": [1, 0, 0, 1], "rect": [0, 0.5, 0.5, 0.5]}]}]})";

TEST_F(CInterface, ReadScreenShowsWhatTheCamerasDrew) {
  // The scene is added before the start, then loaded by name once Home can take the message.
  AddScene("Corner", kCornerCameraScene);
  Start();
  Frames(2);
  Send("[Home]", "LoadScene", "Corner");
  Frames(2);
  std::vector<uint8_t> screen(64 * 48 * 4, 0xAB);
  ASSERT_EQ(velnari_read_screen(screen.data(), screen.size()), 0);
  // Four bytes a pixel, row after row: (5, 5) begins at (5 × 64 + 5) × 4 = 1300.
  auto pixel = [&](int x, int y) { return std::vector<uint8_t>(&screen[(y * 64 + x) * 4], &screen[(y * 64 + x) * 4 + 4]); };
  // The camera's rect counts from the bottom left, so its y of 0.5 to 1 is rows 0 to 23 of a
  // buffer that begins at the top, and its x is columns 0 to 31. The next two samples lie just
  // outside, one to the right and one below.
  EXPECT_THAT(pixel(5, 5), ElementsAre(255, 0, 0, 255)) << "top left, top row first";
  EXPECT_THAT(pixel(40, 5), ElementsAre(0, 0, 0, 255));
  EXPECT_THAT(pixel(5, 40), ElementsAre(0, 0, 0, 255));
}

TEST_F(CInterface, AWindowIsShownEveryFrame) {
  struct Shown {
    int frames = 0;
    int width = 0;
    uint8_t top_left_red = 0;
  } shown;
  velnari_window_device window{&shown, [](void* user, const uint8_t* rgba, int width, int) {
                                 auto* s = static_cast<Shown*>(user);
                                 ++s->frames;
                                 s->width = width;
                                 // Pixel (2, 2), inside the red corner: at width 64 it begins at
                                 // byte (2 × 64 + 2) × 4 = 520. Each frame overwrites the value,
                                 // so the last one is judged. The pixels are read during the
                                 // callback and the pointer is not kept.
                                 s->top_left_red = rgba[(2 * width + 2) * 4];
                               }};
  velnari_devices devices{};
  devices.size = sizeof devices;
  devices.window = &window;
  AddScene("Corner", kCornerCameraScene);
  const nlohmann::json settings = {{"packaged_data", packaged()},
                                   {"persistent_data", (dir() / "persistent").string()},
                                   {"screen_width", 64},
                                   {"screen_height", 48},
                                   {"host_library", VELNARI_TEST_PLUGIN_PATH}};
  ASSERT_EQ(velnari_start(settings.dump().c_str(), &devices), 0) << velnari_last_error();
  Frames(2);
  Send("[Home]", "LoadScene", "Corner");
  Frames(3);
  // Two frames before the message and three after it; sending a message shows nothing by itself.
  EXPECT_EQ(shown.frames, 5);
  EXPECT_EQ(shown.width, 64);
  EXPECT_EQ(shown.top_left_red, 255);
}

TEST_F(CInterface, StartWithoutADrawingContextFailsClearly) {
  // EGL picks its driver once a process: only a process that runs this test
  // alone (as ctest does) can take the driver away first.
  if (::testing::UnitTest::GetInstance()->test_to_run_count() > 1) GTEST_SKIP() << "needs a process of its own";
  // Must come before the start, as EGL reads the variable when it looks for its driver. The path
  // is one this test never creates, so no driver is found.
  setenv("__EGL_VENDOR_LIBRARY_FILENAMES", (dir() / "no-driver.json").c_str(), 1);
  const nlohmann::json settings = {{"packaged_data", packaged()},
                                   {"persistent_data", (dir() / "persistent").string()},
                                   {"screen_width", 64},
                                   {"screen_height", 48}};
  EXPECT_NE(velnari_start(settings.dump().c_str(), nullptr), 0);
  EXPECT_THAT(velnari_last_error(), HasSubstr("velnari_start: no OpenGL ES 3.0 context"));
  // A failed start must leave nothing half running, so a frame is refused as it is before any
  // start.
  EXPECT_NE(velnari_frame(kFrame), 0) << "no engine runs";
}

TEST_F(CInterface, InputIsValidated) {
  Start();
  EXPECT_EQ(velnari_touch(0, VELNARI_TOUCH_BEGAN, 10, 20), 0);
  // 7 is not a touch phase; the position is the same as in the accepted call, so only the phase
  // can be at fault.
  EXPECT_NE(velnari_touch(0, 7, 10, 20), 0);
  EXPECT_EQ(velnari_key("Escape", 1), 0);
  EXPECT_EQ(velnari_key("Q", 0), 0);
  // Key names are case-sensitive: "Q" was taken just above, "q" is unknown.
  EXPECT_NE(velnari_key("q", 1), 0);
  EXPECT_NE(velnari_set_reachability(3), 0);
  EXPECT_EQ(velnari_set_reachability(VELNARI_REACHABILITY_CARRIER), 0);
  EXPECT_EQ(velnari_set_focus(0), 0);
  EXPECT_EQ(velnari_set_paused(1), 0);
  Frames(1);
}

/// A host library without most entry points: the call that needs a missing
/// one ends with a logged failure naming it, and the engine goes on.
TEST_F(CInterface, MissingHostFunctionEndsOnlyTheCallThatNeedsIt) {
  // Both captures begin before the start, so that output from the first scene's load is caught
  // too.
  testing::internal::CaptureStderr();
  testing::internal::CaptureStdout();
  nlohmann::json extra = {{"host_library", VELNARI_TEST_PARTIAL_HOST_PATH}, {"console_log", true}};
  Start(extra.dump());
  Seconds(0.5);
  // 0 says that the message found its object and method; the missing host function shows up in the
  // log and not in the result.
  EXPECT_EQ(velnari_send_message("[Home]", "LoadScene", "Greeting"), 0) << "the method's own failure is logged";
  Seconds(0.5);
  // Both streams are given back before the checks, so a failed expectation prints normally.
  const std::string errors = testing::internal::GetCapturedStderr();
  const std::string output = testing::internal::GetCapturedStdout();
  EXPECT_THAT(errors, HasSubstr("host function _loadSceneComplete is not supported by the host library"));
  EXPECT_THAT(output, HasSubstr("partial host: _loadSceneAssetsComplete(Home)"));
  // This second report comes after Home's load had met the missing function, so it shows that the
  // engine went on.
  EXPECT_THAT(output, HasSubstr("partial host: _loadSceneAssetsComplete(Greeting)"));
}

// Linux lists each thread of a process as one entry in this folder; the calling thread is among
// them.
std::size_t ThreadsOfThisProcess() {
  std::size_t count = 0;
  for ([[maybe_unused]] const auto& task : std::filesystem::directory_iterator("/proc/self/task")) ++count;
  return count;
}

/// No thread of the engine's (the drawing driver's, the bundle workers) may
/// outlive a stop: exit handlers, a leak checker's among them, stop every
/// thread left at exit.
TEST_F(CInterface, StopLeavesNoThreadOfTheEngineRunning) {
  // Taken before the start, so threads that the test process already had are not blamed on the
  // engine.
  const std::size_t before = ThreadsOfThisProcess();
  Start();
  Seconds(0.5);
  // A second load gives the engine's threads work before they have to end.
  Send("[Home]", "LoadScene", "Greeting");
  Seconds(0.5);
  Stop();
  // A joined thread can linger in the task list for a moment after the join.
  constexpr auto kLinger = std::chrono::seconds(5);
  // The wait ends as soon as the count is back, so a good run takes no five seconds; only a thread
  // that stays uses them up and then fails the check. The steady clock keeps the limit right if
  // the system time changes.
  const auto give_up = std::chrono::steady_clock::now() + kLinger;
  while (ThreadsOfThisProcess() > before && std::chrono::steady_clock::now() < give_up) std::this_thread::yield();
  EXPECT_EQ(ThreadsOfThisProcess(), before);
}

}  // namespace
}  // namespace velnari_test
