#pragma once

// Drives the host-driven editor scene through the C interface at a small
// portrait screen: opening it, reading the screen, the errors the host heard.

#include <algorithm>
#include <filesystem>
#include <string>
#include <vector>

#include <gmock/gmock.h>

#include "support/golden.h"
#include "support/host_session.h"
#include "support/picture_checks.h"

namespace velnari_test {


constexpr int kWidth = 180, kHeight = 320;
constexpr int kColdStartFrames = 15;
constexpr int kShowFrames = 240;  // longest wait for the avatar to be shown
constexpr glm::vec3 kBackground{0.93f, 0.95f, 0.98f};
/// A pixel that changed by more than this (of 255, in any channel) shows a
/// change; the mouth's colour, on a few pixels, moves them by less.
constexpr int kChanged = 24, kSlight = 8;
/// Changed pixels that the idle's breathing makes over half a second (some
/// 25 measured), and fewer than any change of item.
constexpr int kStill = 60, kMoved = 200;
inline const std::string kStore = VELNARI_TEST_CONTENT_DIR "/store";

inline std::string Shown(const std::string& scene = "HostEditor") {
  return "_unityShowCurrentSceneSuccess(\"" + scene + "\")";
}

class HostEditorTest : public HostTest {
 protected:
  HostEditorTest() {
    vhp_set_answer("_getCurrentFeatureSaveBundleFolder", nullptr, kStore.c_str());
    vhp_set_answer("_unityGetCharacterJson", "0", (kStore + "/avatars/female.json").c_str());
  }

  /// Starts the engine and waits for Home; `consoleToStderr` copies the
  /// console to standard error.
  void StartAtHome(bool consoleToStderr = false) {
    Start(consoleToStderr ? R"({"screen_width": 180, "screen_height": 320, "console_log": true})"
                          : R"({"screen_width": 180, "screen_height": 320})");
    Frames(kColdStartFrames);
    TakeReports();
  }
  /// Loads the editor scene and steps until the avatar is shown; the
  /// reports until then.
  std::vector<std::string> OpenEditor(const char* scene = "HostEditor") {
    Send("[Home]", "LoadScene", scene);
    std::vector<std::string> reports;
    for (int frame = 0; frame < kShowFrames; ++frame) {
      Frames(1);
      for (std::string& r : TakeReports()) reports.push_back(std::move(r));
      if (std::ranges::find(reports, Shown(scene)) != reports.end()) break;
    }
    return reports;
  }
  static Image Screen() { return ReadScreen(kWidth, kHeight); }
  /// The reports that are errors told to the host.
  std::vector<std::string> Errors() {
    std::vector<std::string> errors;
    for (std::string& r : TakeReports())
      if (r.starts_with("_unityLogError")) errors.push_back(std::move(r));
    return errors;
  }
  static std::string Entry(int type, const std::string& name, const std::string& path, const std::string& color) {
    return R"({"type":)" + std::to_string(type) + R"(,"name":")" + name + R"(","path":")" + path +
           R"(","color":")" + color + R"("})";
  }
  /// Pixels that differ by more than kChanged between two pictures.
  static int ChangedPixels(const Image& a, const Image& b) { return Compare(a, b).Over(kChanged); }
};

}  // namespace velnari_test
