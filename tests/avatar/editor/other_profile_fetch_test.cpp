// Another user's profile fetched through the C interface, as a host drives
// it: the scene's InitCharacer takes `SendJson(path)`, the fetch downloads
// what the feature folder lacks from the loopback catalogue server, and the
// host hears the progress and the outcome.

#include <chrono>
#include <filesystem>
#include <algorithm>
#include <functional>
#include <string>
#include <thread>
#include <vector>

#include <gmock/gmock.h>
#include <nlohmann/json.hpp>

#include "catalogue_server.h"
#include "support/host_session.h"
#include "support/version_checked.h"

namespace velnari_test {
namespace {

namespace fs = std::filesystem;
using ::testing::ElementsAre;
using ::testing::IsEmpty;

/// Frames from the start to Home's assets report (see the scene requests test).
constexpr int kColdStartFrames = 15;
constexpr double kSceneSeconds = 0.5;
/// Two fragments of the download service, so each item reports two halves.
constexpr std::size_t kItemBytes = 8192;
constexpr auto kGiveUp = std::chrono::seconds(30);

std::string Process(const std::string& value) { return "_unityDownloadProcess(\"" + value + "\")"; }
std::string Status(const std::string& value) { return "_unityDownloadDataStatus(\"" + value + "\")"; }

class OtherProfileFetch : public HostTest {
 protected:
  OtherProfileFetch() {
    for (const char* item : {"hair_x", "glass_x"}) dir().Write("store/items/" + std::string(item), std::string(kItemBytes, 'v'));
    fs::create_directories(dir() / "features");
    vhp_set_answer("_getCurrentFeatureSaveBundleFolder", nullptr, (dir() / "features").c_str());
    vhp_set_answer("_getCurrentUserInfoFolder", nullptr, (dir() / "user").c_str());
    vhp_set_answer("_getRootUrl", nullptr, server_.root().c_str());
    AddScene("Fetch", R"({"objects": [
        {"name": "Loader", "components": [{"type": "InitCharacer"}]},
        {"name": "Watch", "components": [{"type": "NetWorkCheck"}]}]})");
    Start();
    Frames(kColdStartFrames);
    Send("[Home]", "LoadScene", "Fetch");
    Seconds(kSceneSeconds);
    TakeReports();
    // Home's version check asked the server at the start: its request is no fetch's.
    EXPECT_TRUE(HostTest::FramesUntil([&] { return VersionChecked(server_); }));
    server_.ClearLog();
  }

  // The engine goes first, closing its connections, so the server need not wait for them.
  ~OtherProfileFetch() override { Stop(); }

  /// An item reference to the server's path `path` (iOS URL, Android URL, name).
  std::string Item(const std::string& path, const std::string& name) const {
    const std::string url = server_.root() + path;
    return url + "," + url + "," + name;
  }
  /// A female profile with these entries after the head; its path.
  std::string Profile(const std::vector<std::pair<std::string, std::string>>& entries) const {
    nlohmann::ordered_json profile = {{"femalehead", "g_head_a"}};
    for (const auto& [key, value] : entries) profile[key] = value;
    dir().Write("profile.json", profile.dump());
    return (dir() / "profile.json").string();
  }
  std::vector<std::string> FetchReports() {
    std::vector<std::string> kept;
    for (const std::string& report : TakeReports())
      if (report.starts_with("_unityDownload")) kept.push_back(report);
    return kept;
  }
  /// Runs frames until `done` holds of the reports so far (kept in
  /// `reports`), waiting for the server between frames.
  bool FramesUntil(std::vector<std::string>& reports, const std::function<bool(const std::vector<std::string>&)>& done) {
    const auto give_up = std::chrono::steady_clock::now() + kGiveUp;
    while (!done(reports)) {
      if (std::chrono::steady_clock::now() > give_up) return false;
      Frames(1);
      for (std::string& r : FetchReports()) reports.push_back(std::move(r));
      std::this_thread::sleep_for(std::chrono::milliseconds(1));  // the transfers run in wall time
    }
    return true;
  }
  static bool Ended(const std::vector<std::string>& reports) {
    return !reports.empty() && reports.back().starts_with("_unityDownloadDataStatus");
  }

  catalogue::CatalogueServer server_{catalogue::ServerOptions::Serving(dir() / "store")};
};

TEST_F(OtherProfileFetch, EverythingPresentIsReportedInTheFrameOfTheRequestWithNoRequest) {
  const std::string hair = Item("/items/items/hair_x", "hair_x");
  const std::string glass = Item("/items/items/glass_x", "glass_x");
  // The save names the fetch looks for: downloaded once, they are there.
  const std::string profile = Profile({{"femalehaircut", hair}, {"femaleglass", glass}});
  Send("Loader", "SendJson", profile.c_str());
  std::vector<std::string> first;
  ASSERT_TRUE(FramesUntil(first, Ended));
  ASSERT_EQ(first.back(), Status("true"));
  server_.ClearLog();

  Send("Loader", "SendJson", profile.c_str());
  Frames(1);
  EXPECT_THAT(FetchReports(), ElementsAre(Process("1"), Status("true")));
  EXPECT_THAT(server_.log(), IsEmpty());
}

TEST_F(OtherProfileFetch, TwoMissingItemsReportEachHalfThenTrue) {
  Send("Loader", "SendJson",
       Profile({{"femalehaircut", Item("/items/items/hair_x", "hair_x")},
                {"femalehaircutcolor", "RGBA(0.1, 0.2, 0.3, 1.000)"},
                {"femaleglass", Item("/items/items/glass_x", "glass_x")}})
           .c_str());
  std::vector<std::string> reports;
  ASSERT_TRUE(FramesUntil(reports, Ended));
  EXPECT_THAT(reports, ElementsAre(Process("0.25"), Process("0.5"), Process("0.75"), Process("1"), Process("1"),
                                   Status("true")));
  EXPECT_EQ(server_.log().size(), 2u) << "the colour entry is no download";
}

TEST_F(OtherProfileFetch, AFailedItemReportsFailureAndNeverTrue) {
  const struct {
    const char* what;
    bool offline;
  } cases[] = {{"a missing item", false}, {"no network", true}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    server_.ClearLog();
    if (c.offline) velnari_set_reachability(0);
    Send("Loader", "SendJson",
         Profile({{"femalehaircut", Item("/items/items/hair_x", "hair_x")},
                  {"femaleglass", Item("/items/items/nothing_here", "nothing_here")}})
             .c_str());
    std::vector<std::string> reports;
    ASSERT_TRUE(FramesUntil(reports, [](const auto& r) {
      return std::find(r.begin(), r.end(), Status("failure")) != r.end();
    }));
    Seconds(1);  // long enough for the other item to end
    for (std::string& r : FetchReports()) reports.push_back(std::move(r));
    EXPECT_THAT(reports, ::testing::Not(::testing::Contains(Status("true"))));
    if (c.offline) {
      EXPECT_THAT(server_.log(), IsEmpty()) << "offline, nothing is asked of the server";
    }
    velnari_set_reachability(1);
    fs::remove_all(dir() / "features");
    fs::create_directories(dir() / "features");
  }
}

// The network lost while a fetch runs drops its downloads: "failure", and
// the fetch never completes.
TEST_F(OtherProfileFetch, ALostNetworkEndsTheFetchWithFailure) {
  Send("Loader", "SendJson",
       Profile({{"femalehaircut", Item("/fault/slow=300/items/items/hair_x", "hair_x")},
                {"femaleglass", Item("/fault/slow=300/items/items/glass_x", "glass_x")}})
           .c_str());
  std::vector<std::string> reports;
  ASSERT_TRUE(FramesUntil(reports, [this](const auto&) { return !server_.log().empty(); }));
  velnari_set_reachability(0);
  ASSERT_TRUE(FramesUntil(reports, Ended));
  EXPECT_EQ(reports.back(), Status("failure"));
  velnari_set_reachability(1);
  Seconds(2);
  EXPECT_THAT(FetchReports(), IsEmpty()) << "nothing more of the dropped fetch";
}

}  // namespace
}  // namespace velnari_test
