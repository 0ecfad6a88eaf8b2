// The editor's catalogue panels in "Character Setup" through the C
// interface, as a host drives them, against the loopback catalogue server
// over the kit's store: the lists and their caches, the cells a tap
// downloads and wears, the colour rows, the locks and the retry button.

#include <algorithm>
#include <chrono>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include <gmock/gmock.h>
#include <nlohmann/json.hpp>

#include "catalogue_server.h"
#include "support/golden.h"
#include "support/host_session.h"
#include "support/prefs_store.h"
#include "support/version_checked.h"

namespace velnari_test {
namespace {

namespace fs = std::filesystem;
using ::testing::ElementsAre;
using ::testing::IsEmpty;
using Json = nlohmann::ordered_json;

const fs::path kContent = VELNARI_TEST_CONTENT_DIR;
constexpr int kColdStartFrames = 15;
constexpr double kSceneSeconds = 0.5;
constexpr auto kQuiet = std::chrono::milliseconds(150);
constexpr int kWidth = 360, kHeight = 640;
/// Pixels a canvas unit: the scenes lay out 720 x 1280.
constexpr float kUnit = kHeight / 1280.0f;

/// A point in canvas units from the bottom left, and the same in pixels.
struct Point {
  float x, y;
};
constexpr Point Px(Point canvas) { return {canvas.x * kUnit, canvas.y * kUnit}; }

/// The tab strip's tabs in the order they show for a female profile (the
/// beard's is hidden), 120 units wide and 50 apart from x = 20.
constexpr const char* kFemaleTabs[] = {"head",    "haircut", "eyebrow", "eyeball",  "eyeshape",
                                       "eyelash", "glass",   "mouth",   "eyemakeup", "skincolor"};
Point Tab(const std::string& kind) {
  int i = 0;
  while (kFemaleTabs[i] != kind) ++i;
  return Px({20 + 170.0f * i + 60, 560 - 20 - 70});
}

class CataloguePanels : public HostTest {
 protected:
  CataloguePanels() : server_(Serving()) {
    fs::create_directories(features());
    for (const fs::directory_entry& entry : fs::directory_iterator(kContent / "store"))
      if (entry.path().filename() != "android") fs::create_symlink(entry.path(), features() / entry.path().filename());
    vhp_set_answer("_getCurrentFeatureSaveBundleFolder", nullptr, features().c_str());
    vhp_set_answer("_getRootUrl", nullptr, server_.root().c_str());
    vhp_set_answer("_getKivIsInstall", nullptr, "0");
    vhp_set_answer("_getFriendsCount", nullptr, "2");
    vhp_set_answer("_getAppCurrentVersion", nullptr, "1.9");
  }
  ~CataloguePanels() override { Stop(); }

  static catalogue::ServerOptions Serving() {
    catalogue::ServerOptions options = catalogue::ServerOptions::Serving(kContent / "store");
    options.icons = kContent / "icons";
    return options;
  }

  fs::path features() const { return dir() / "features"; }
  fs::path persistent() const { return dir() / "persistent"; }

  /// Starts the engine and opens the editor for a new female avatar, as
  /// the sex screen does.
  void OpenEditor() {
    Start(nlohmann::json({{"screen_width", kWidth}, {"screen_height", kHeight}, {"console_log", true}}).dump());
    Frames(kColdStartFrames);
    ASSERT_TRUE(FramesUntil([&] { return VersionChecked(server_); }));
    Send("[Home]", "LoadScene", "Sex Selection");
    Seconds(kSceneSeconds);
    Send("Sex Selection", "OnClickFemale");
    Seconds(kSceneSeconds);
    Settle();
  }
  void Tap(Point at) {
    ASSERT_EQ(velnari_touch(0, 0, at.x, at.y), 0);
    Frames(1);
    ASSERT_EQ(velnari_touch(0, 2, at.x, at.y), 0);
    Frames(1);
  }
  /// Frames until the server has answered everything and has heard
  /// nothing new for kQuiet of wall time, and a few frames more.
  void Settle() {
    std::size_t seen = 0;
    auto since = std::chrono::steady_clock::now();
    ASSERT_TRUE(FramesUntil([&] {
      const auto log = server_.log();
      const bool answered = std::all_of(log.begin(), log.end(), [](const auto& r) { return r.status != 0; });
      if (log.size() != seen || !answered) {
        seen = log.size();
        since = std::chrono::steady_clock::now();
      }
      return std::chrono::steady_clock::now() - since > kQuiet;
    }));
    Frames(3);
  }
  Image Screen() { return ReadScreen(kWidth, kHeight); }

  catalogue::CatalogueServer server_;
};

TEST_F(CataloguePanels, Look) {
  OpenEditor();
  WriteForReview("panels_head", Screen());
  Tap(Tab("haircut"));
  Settle();
  WriteForReview("panels_hair", Screen());
  Tap(Tab("glass"));
  Settle();
  WriteForReview("panels_glass", Screen());
  Tap(Tab("skincolor"));
  Settle();
  WriteForReview("panels_skin", Screen());
  for (const auto& r : server_.log()) std::cout << catalogue::DescribeRequest(r) << "\n";
  for (const auto& r : TakeReports()) std::cout << r.substr(0, 300) << "\n";
}

}  // namespace
}  // namespace velnari_test
