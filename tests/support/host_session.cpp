/*
 * Runs the engine through its C interface over a folder of the test's own, with the plugin
 * standing as host. The constructor prepares the files and the plugin's answers, Start launches
 * the engine, and the frame helpers then step it by a fixed time. The plugin's calls and answers
 * are not held in the fixture, so they are cleared at both ends of a test.
 */
#include "support/host_session.h"

#include <cmath>
#include <filesystem>
#include <thread>

#include <nlohmann/json.hpp>

namespace velnari_test {
namespace {

constexpr const char* kLinkedFolder = "fonts";

}  // namespace

// The engine is not started here, which leaves a test room to add scenes or answers before Start.
HostTest::HostTest() {
  // A copy a test may change, but for the fonts, which no test writes and
  // which are most of its bytes: those are linked.
  namespace fs = std::filesystem;
  const fs::path packaged = dir_ / "packaged";
  fs::create_directories(packaged);
  for (const fs::directory_entry& entry : fs::directory_iterator(VELNARI_TEST_PACKAGED_DIR)) {
    const fs::path to = packaged / entry.path().filename();
    // Writing below the link would change the shared source folder itself.
    if (entry.path().filename() == kLinkedFolder) fs::create_directory_symlink(entry.path(), to);
    else fs::copy(entry.path(), to, fs::copy_options::recursive);
  }
  // Clearing must come before the answers are set, or it would drop the two folders given below.
  vhp_clear_answers();
  vhp_clear_calls();
  vhp_set_quiet(1);
  vhp_set_answer("_getCurrentFeatureSaveBundleFolder", nullptr, (dir_ / "bundles").c_str());
  vhp_set_answer("_getCurrentUserInfoFolder", nullptr, (dir_ / "user").c_str());
}

HostTest::~HostTest() {
  // The engine stops while `dir_` still exists, since members are destroyed after this body.
  velnari_stop();
  vhp_set_listener(nullptr, nullptr);
  vhp_clear_calls();
  vhp_clear_answers();
}

void HostTest::Start(const std::string& extra) {
  nlohmann::json settings = {{"packaged_data", packaged()},
                             {"persistent_data", (dir_ / "persistent").string()},
                             {"screen_width", 64},
                             {"screen_height", 48},
                             {"host_library", VELNARI_TEST_PLUGIN_PATH}};
  // The merge is by top-level key: {"screen_width": 128} replaces the width and keeps the rest.
  settings.update(nlohmann::json::parse(extra));
  // A failed ASSERT leaves only this helper; the calling test goes on unless it checks for a fatal
  // failure.
  ASSERT_EQ(velnari_start(settings.dump().c_str(), nullptr), 0) << velnari_last_error();
}

void HostTest::Frames(int count) {
  for (int i = 0; i < count; ++i) ASSERT_EQ(velnari_frame(kFrame), 0) << velnari_last_error();
}

void HostTest::Tap(float x, float y) {
  ASSERT_EQ(velnari_touch(0, VELNARI_TOUCH_BEGAN, x, y), 0);
  Frames(1);
  ASSERT_EQ(velnari_touch(0, VELNARI_TOUCH_ENDED, x, y), 0);
  Frames(1);
}

// A part frame counts as a whole one: 0.11 s is 6.6 frames, so 7 run. The small subtraction keeps
// a quotient that rounding left just above 6 from becoming 7.
void HostTest::Seconds(double seconds) { Frames(static_cast<int>(std::ceil(seconds / kFrame - 1e-9))); }

// `done` is asked first, so no frame runs if it already holds. A failing frame also gives false.
bool HostTest::FramesUntil(const std::function<bool()>& done, std::chrono::milliseconds budget) {
  const auto give_up = std::chrono::steady_clock::now() + budget;
  while (!done()) {
    if (std::chrono::steady_clock::now() > give_up) return false;
    if (velnari_frame(kFrame) != 0) return false;
    std::this_thread::yield();  // the transfers run on the client's and the server's threads
  }
  return true;
}

void HostTest::Send(const char* object, const char* method, const char* argument) {
  ASSERT_EQ(velnari_send_message(object, method, argument), 0) << velnari_last_error();
}

// The qualified name reaches the free function, which this member would otherwise hide.
std::vector<std::string> HostTest::TakeReports() { return velnari_test::TakeReports(taken_); }

std::vector<std::string> HostTest::CallsNamed(const std::string& name) const { return DescribedCalls(name); }

// EXPECT lets the picture be returned even when the read fails.
Image HostTest::ReadScreen(int width, int height) {
  Image image{width, height, std::vector<std::uint8_t>(std::size_t(width) * height * 4)};
  EXPECT_EQ(velnari_read_screen(image.rgba.data(), image.rgba.size()), 0);
  return image;
}

}  // namespace velnari_test
