// The host-driven editor scene through the C interface, as a phone host
// drives it: the avatar it shows, the items, colours and views its menus
// send, the messages it refuses, and the developer panel's buttons.

#include <algorithm>
#include <filesystem>
#include <string>
#include <vector>

#include <gmock/gmock.h>

#include "support/golden.h"
#include "support/host_session.h"
#include "support/picture_checks.h"

namespace velnari_test {
namespace {

namespace fs = std::filesystem;
using ::testing::ElementsAre;
using ::testing::IsEmpty;

constexpr int kWidth = 180, kHeight = 320;
constexpr int kColdStartFrames = 15;
constexpr int kShowFrames = 240;  // longest wait for the avatar to be shown
constexpr glm::vec3 kBackground{0.93f, 0.95f, 0.98f};
/// A pixel that changed by more than this (of 255, in any channel) shows a change.
constexpr int kChanged = 24;
const std::string kStore = VELNARI_TEST_CONTENT_DIR "/store";

std::string Shown() { return "_unityShowCurrentSceneSuccess()"; }

class CharacterSetupTest : public HostTest {
 protected:
  CharacterSetupTest() {
    vhp_set_answer("_getCurrentFeatureSaveBundleFolder", nullptr, kStore.c_str());
    vhp_set_answer("_unityGetCharacterJson", "0", (kStore + "/avatars/female.json").c_str());
  }

  /// Starts the engine and waits for Home.
  void StartAtHome() {
    Start(R"({"screen_width": 180, "screen_height": 320})");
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
      if (std::ranges::find(reports, Shown()) != reports.end()) break;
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

TEST_F(CharacterSetupTest, Review) {
  StartAtHome();
  OpenEditor();
  Frames(3);
  WriteForReview("host_editor_face", Screen());
  Send("CharacterSetup", "ChangeFeatureView", "1");
  Seconds(0.4);
  WriteForReview("host_editor_suit", Screen());
}

}  // namespace
}  // namespace velnari_test
