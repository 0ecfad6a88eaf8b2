// Item downloads: one at a time through the queue, streamed into F +
// "temp/" and renamed into place whole; every failure leaves F as it was.

#include <zip.h>

#include <numeric>

#include <fmt/format.h>
#include <gmock/gmock.h>

#include "engine/core/field_traits.h"
#include "engine/core/object.h"
#include "engine/net/net_texts.h"
#include "foundation/net/net_work_check.h"
#include "foundation/net/network_service.h"
#include "foundation/shell/home.h"
#include "foundation/util/help.h"
#include "network_fixture.h"
#include "support/file_size_limit.h"

namespace velnari_test {
namespace {

namespace fs = std::filesystem;
namespace NS = Velnari::NetworkService;
namespace Help = Velnari::Help;
using NS::ProgessType;
using ::testing::ElementsAre;
using ::testing::ElementsAreArray;
using ::testing::FloatEq;
using ::testing::StartsWith;

/// What one download's callbacks heard.
struct Heard {
  // Lists rather than single values, so a callback that never came or came twice shows in the
  // size.
  std::vector<NS::DownloadResult> results;
  std::vector<float> ratios;
};

class DownloadTest : public NetworkTest {
 protected:
  /// Queues a download of the user's own item, its callbacks writing to `heard`.
  std::shared_ptr<Heard> Download(const std::string& url, const std::string& saveName,
                                  ProgessType type = ProgessType::fulldose, NS::Owner owner = {}) {
    // The callbacks share ownership of the record, so it stays valid for a late call even when the
    // test has dropped its own pointer.
    auto heard = std::make_shared<Heard>();
    NS::DownloadFileForAsset(
        url, std::nullopt, [heard](const NS::DownloadResult& r) { heard->results.push_back(r); },
        [heard](float ratio) { heard->ratios.push_back(ratio); }, type, F(), saveName, std::move(owner));
    return heard;
  }
  std::shared_ptr<Heard> DownloadOther(const std::string& url, NS::RequestPar par, const std::string& saveName) {
    auto heard = std::make_shared<Heard>();
    NS::DownloadFileForOtherCharater(
        url, std::move(par), [heard](const NS::DownloadResult& r) { heard->results.push_back(r); },
        [heard](float ratio) { heard->ratios.push_back(ratio); }, ProgessType::fulldose, F(), saveName);
    return heard;
  }
  bool Idle() {
    // Settle itself waits for the HTTP client to have nothing pending. These lists add the
    // downloads still waiting their turn, which the client does not know of yet.
    return Settle([] { return !NS::getListForLiveRequestNow().size() && NS::GetAssetBundlehttpRequestsList().empty(); });
  }
  std::string Feature(const std::string& name) const { return ReadFile(features() / name); }
};

TEST_F(DownloadTest, ProgressFollowsTheFragments) {
  // The 10000 bytes arrive in fragments of 4096, 4096 and 1808. The augmenter type reports each
  // fragment's share, ending in 0.1808; fulldose reports the running total, ending in 1.0. With no
  // length there is no total to divide by, so both report a single 1.0.
  const struct {
    std::string path;
    ProgessType type;
    std::vector<float> ratios;
  } cases[] = {
      {"/items/a.bin", ProgessType::augmenter, {0.4096f, 0.4096f, 0.1808f}},
      {"/items/a.bin", ProgessType::fulldose, {0.4096f, 0.8192f, 1.0f}},
      {"/fault/slow=50/redirect=2/items/a.bin", ProgessType::fulldose, {0.4096f, 0.8192f, 1.0f}},
      {"/fault/nolength/items/a.bin", ProgessType::fulldose, {1.0f}},  // once, before the result
      {"/fault/nolength/items/a.bin", ProgessType::augmenter, {1.0f}},
  };
  for (const auto& c : cases) {
    auto heard = Download(Url(c.path), "g_hair_a001", c.type);
    ASSERT_TRUE(Idle()) << c.path;
    std::vector<testing::Matcher<float>> expected;
    for (float r : c.ratios) expected.push_back(FloatEq(r));
    EXPECT_THAT(heard->ratios, ElementsAreArray(expected)) << c.path;
    ASSERT_EQ(heard->results.size(), 1u) << c.path;
    EXPECT_EQ(heard->results[0].result, Help::SUCCES) << c.path;
    EXPECT_EQ(heard->results[0].AssetsName, "g_hair_a001");
    // Compared inside EXPECT_TRUE so that a mismatch does not print ten thousand raw bytes.
    EXPECT_TRUE(Feature("g_hair_a001") == PatternBytes(kItemBytes)) << c.path;
    EXPECT_TRUE(TempEmpty()) << c.path;
  }
}

TEST_F(DownloadTest, FiftyQueuedRunOneAtATimeInOrder) {
  constexpr int kItems = 50;
  std::vector<std::shared_ptr<Heard>> heard;
  for (int i = 0; i < kItems; ++i) {
    // Sizes run from 1000 to 20453 bytes and seeds from 3 to 52, so no two items are alike and a
    // file saved under another's name would show.
    dir().Write(fmt::format("store/items/i{:02}", i), PatternBytes(1000 + i * 397, i + 3));
    heard.push_back(Download(Url(fmt::format("/items/items/i{:02}", i)), fmt::format("item_{:02}", i)));
  }
  std::size_t most_at_once = 0;
  std::vector<int> finished;
  const bool done = FramesUntil([&] {
    // Sampled before each frame, over the whole run, since a second request in flight could be
    // gone again by the end.
    most_at_once = std::max(most_at_once, engine::HttpClient::Current().pending());
    for (int i = 0; i < kItems; ++i)
      if (!heard[i]->results.empty() && std::find(finished.begin(), finished.end(), i) == finished.end())
        finished.push_back(i);
    return finished.size() == kItems;
  });
  ASSERT_TRUE(done) << finished.size() << " finished";
  EXPECT_EQ(most_at_once, 1u);
  std::vector<int> in_order(kItems);
  std::iota(in_order.begin(), in_order.end(), 0);
  EXPECT_EQ(finished, in_order);
  // The server's log proves the order of the requests apart from the order in which the callbacks
  // ran.
  const auto log = server().log();
  ASSERT_EQ(log.size(), static_cast<std::size_t>(kItems));
  for (int i = 0; i < kItems; ++i) {
    EXPECT_EQ(log[i].path, fmt::format("/items/items/i{:02}", i));
    EXPECT_EQ(heard[i]->results.at(0).result, Help::SUCCES) << i;
    EXPECT_TRUE(Feature(fmt::format("item_{:02}", i)) == PatternBytes(1000 + i * 397, i + 3)) << i;
  }
  EXPECT_TRUE(TempEmpty());
}

TEST_F(DownloadTest, AQueuedDownloadWaitsATenthOfASecondOfEngineTime) {
  const double queued = engine().time();
  auto heard = Download(Url("/items/a.bin"), "a");
  EXPECT_EQ(NS::GetAssetBundlehttpRequestsList().size(), 1u);
  // The small tolerance absorbs rounding in the summed frame times. Steps of 0.02 are checked from
  // 0 to 0.08 and the loop ends at 0.1; the next frame must start the request.
  while (engine().time() - queued < 0.1 - 1e-6) {
    EXPECT_EQ(engine::HttpClient::Current().pending(), 0u) << engine().time() - queued;
    engine().Frame(0.02);
  }
  engine().Frame(0.02);
  EXPECT_EQ(engine::HttpClient::Current().pending(), 1u);
  ASSERT_TRUE(Idle());
  EXPECT_EQ(heard->results.size(), 1u);
}

TEST_F(DownloadTest, TheSameUrlWhileRunningIsNotFetchedTwice) {
  const std::string url = Url("/fault/slow=300/items/a.bin");
  auto first = Download(url, "a");
  // Waits until the first request is really in flight, because a repeated URL is treated
  // differently while the earlier one is still queued.
  ASSERT_TRUE(FramesUntil([] { return engine::HttpClient::Current().pending() == 1; }));
  auto second = Download(url, "a");
  EXPECT_TRUE(NS::GetAssetBundlehttpRequestsList().empty());
  // The second call adds its URL to this list although it queues no new fetch, so the same URL
  // stands there twice.
  EXPECT_THAT(NS::getListForCurrentRequest(), ElementsAre(url, url));
  ASSERT_TRUE(Idle());
  EXPECT_TRUE(first->results.empty());  // the URL's callbacks are the second's now
  ASSERT_EQ(second->results.size(), 1u);
  EXPECT_EQ(second->results[0].result, Help::SUCCES);
  EXPECT_EQ(server().log().size(), 1u);

  // Queued, not yet running: both go.
  server().ClearLog();
  auto third = Download(url, "b");
  auto fourth = Download(url, "c");
  ASSERT_TRUE(Idle());
  EXPECT_EQ(server().log().size(), 2u);
  // Callbacks are kept by URL, not by download: both files are fetched and saved, but the two
  // results go to the fourth call's record.
  EXPECT_EQ(fourth->results.size(), 2u);  // both report to the URL's latest callbacks
  EXPECT_TRUE(Feature("b") == PatternBytes(kItemBytes) && Feature("c") == PatternBytes(kItemBytes));
}

TEST_F(DownloadTest, OfflineReportsAtOnceAndQueuesNothing) {
  Offline();
  auto heard = Download(Url("/items/a.bin"), "a");
  // No frame has run yet, so the result must have come from within the download call itself.
  ASSERT_EQ(heard->results.size(), 1u);
  EXPECT_EQ(heard->results[0].result, Help::NotNetWork);
  EXPECT_EQ(heard->results[0].SaveBundleName, "a");
  EXPECT_FALSE(heard->results[0].AssetsName);
  EXPECT_TRUE(NS::GetAssetBundlehttpRequestsList().empty());
  EXPECT_TRUE(NS::getListForCurrentRequest().empty());
  // Twenty frames of 1/60 second are about 0.33 seconds, well past the 0.1-second queue delay, so
  // a request queued by mistake would have reached the server.
  Frames(20);
  EXPECT_TRUE(server().log().empty());
}

TEST_F(DownloadTest, HomesCancelDropsTheQueueButNotTheRunningFile) {
  engine().registry().Register<Velnari::Home>("Home");
  // Home has to exist before the message below, which finds its receiver by the name "[Home]".
  Velnari::Home::instance();
  auto running = Download(Url("/fault/slow=300/items/a.bin"), "running");
  auto queued = Download(Url("/items/a.bin"), "queued");
  ASSERT_TRUE(FramesUntil([] { return engine::HttpClient::Current().pending() == 1; }));
  // Sent with one request in flight and one waiting, so a single cancel shows both outcomes: the
  // running file is still saved but reports to nobody, and the waiting one is dropped.
  engine().SendMessage("[Home]", "CancalRequest", std::nullopt);
  EXPECT_TRUE(NS::GetAssetBundlehttpRequestsList().empty());
  // Reuses the dropped download's URL, so it also shows that a cancelled URL can be requested
  // again and reports to its new callbacks.
  auto after = Download(Url("/items/a.bin"), "after");
  std::size_t most_at_once = 0;
  ASSERT_TRUE(FramesUntil([&] {
    most_at_once = std::max(most_at_once, engine::HttpClient::Current().pending());
    return !after->results.empty();
  }));
  Idle();
  EXPECT_EQ(most_at_once, 1u);  // the one after waited for the running one
  EXPECT_TRUE(running->results.empty() && running->ratios.empty());
  EXPECT_TRUE(Feature("running") == PatternBytes(kItemBytes));  // it landed all the same
  EXPECT_TRUE(queued->results.empty());
  EXPECT_EQ(after->results.at(0).result, Help::SUCCES);
  const auto log = server().log();
  ASSERT_EQ(log.size(), 2u);  // the queued one never reached the server
  EXPECT_EQ(log[0].path, "/fault/slow=300/items/a.bin");
  EXPECT_EQ(log[1].path, "/items/a.bin");
  EXPECT_FALSE(fs::exists(features() / "queued"));
  EXPECT_TRUE(TempEmpty());
}

TEST_F(DownloadTest, ADestroyedOwnerIsNotCalled) {
  auto& cell = engine::Object::Create("cell");
  auto gone = Download(Url("/fault/slow=200/items/a.bin"), "gone", ProgessType::fulldose, NS::Owner(&cell));
  auto next = Download(Url("/items/a.bin"), "next");
  ASSERT_TRUE(FramesUntil([] { return engine::HttpClient::Current().pending() == 1; }));
  // The owner goes while its download is in flight. The transfer carries on and the file is kept;
  // only the callbacks tied to the cell fall silent.
  engine().DestroyImmediate(cell);
  // Downloads run one at a time, so a result for the second means the first has ended, though it
  // gave no sign of its own.
  ASSERT_TRUE(FramesUntil([&] { return !next->results.empty(); }));
  Idle();
  EXPECT_TRUE(gone->results.empty() && gone->ratios.empty());
  EXPECT_TRUE(Feature("gone") == PatternBytes(kItemBytes));
  EXPECT_EQ(next->results.at(0).result, Help::SUCCES);
}

TEST_F(DownloadTest, FailuresLeaveTheFeatureFolderAsItWas) {
  dir().Write("features/item", "the old item");
  dir().Write("store/bad.zip", "this is not a zip archive");
  const std::string kSuit = "femalesuit";
  const std::string good = Url("/items/a.bin");
  const std::string server_error = fmt::format(
      "Request finished Successfully, but the server sent an error. Status Code: {}-{} Message: fault status {}", 404,
      "Not Found", 404);
  // The rows fall into names refused before any request, archives that arrive but cannot be
  // unpacked, and transfers that fail on the way. The 250-character name would fit the usual
  // 255-byte limit alone, but not with a time added.
  const struct {
    std::string what;
    std::string url;
    std::string saveName;
    NS::RequestPar par;
    std::string result;  // exact, or its head when it ends in "…"
    bool assets_name;
  } cases[] = {
      {"empty save name", good, "", std::nullopt, Help::Fail, true},
      {"climbing save name", good, "../item", std::nullopt, Help::Fail, true},
      {"save name with a folder", good, "a/item", std::nullopt, Help::Fail, true},
      {"the temporary folder", good, "temp", std::nullopt, Help::Fail, true},
      {"too long with its time", good, std::string(250, 'n'), std::nullopt, Help::Fail, true},
      {"suit without a save name", Url("/items/a.bin"), "x.zip", NS::RequestPar{{kSuit, ""}}, Help::Fail, true},
      {"suit that does not unzip", Url("/items/bad.zip"), "g_a000.zip", NS::RequestPar{{kSuit, "g_a000"}}, Help::Fail,
       true},
      {"not found", Url("/fault/status=404/items/a.bin"), "item", std::nullopt, server_error, true},
      {"server error", Url("/fault/status=500/items/a.bin"), "item", std::nullopt,
       "Request finished Successfully, but the server sent an error. Status Code: 500-Internal Server Error Message: fault "
       "status 500",
       true},
      {"cut short", Url("/fault/truncate=5000/items/a.bin"), "item", std::nullopt, Help::Fail, true},
      {"reset", Url("/fault/reset/items/a.bin"), "item", std::nullopt, Help::Fail, true},
      {"stalled", Url("/fault/stall=5000/items/a.bin"), "item", std::nullopt, engine::NetTexts::kIdleTimeout, false},
      {"redirect loop", Url("/fault/redirect-loop/items/a.bin"), "item", std::nullopt, "Request Finished with Error! …",
       false},
  };
  auto& cell = engine::Object::Create("cell");
  int no_network = 0;
  // Counts only the broadcasts of status 0. No NetWorkCheck component is created here, so they can
  // come only from the downloads themselves.
  Velnari::NetWorkCheck::netWorkCheckDelegate().Subscribe(cell, [&](int status) { no_network += status == 0; });
  // Taken after the old item is written and with "temp/" empty, so both a changed item and a
  // leftover temporary file would make a later snapshot differ.
  const auto before = Snapshot();
  for (const auto& c : cases) {
    auto heard = c.par ? DownloadOther(c.url, c.par, c.saveName) : Download(c.url, c.saveName);
    ASSERT_TRUE(Idle()) << c.what;
    ASSERT_EQ(heard->results.size(), 1u) << c.what;
    const NS::DownloadResult& r = heard->results[0];
    // The ellipsis is one character but three bytes in UTF-8, so its length is taken from the
    // string instead of cutting one byte.
    if (c.result.ends_with("…")) {
      EXPECT_THAT(r.result, StartsWith(c.result.substr(0, c.result.size() - std::string("…").size()))) << c.what;
    } else {
      EXPECT_EQ(r.result, c.result) << c.what;
    }
    EXPECT_EQ(r.AssetsName.has_value(), c.assets_name) << c.what;
    EXPECT_EQ(Snapshot(), before) << c.what;
    // A refused name never reaches the server.
    if (c.result == Help::Fail && c.url == good) {
      EXPECT_TRUE(server().log().empty()) << c.what;
    }
    // Emptied after each row, so that the next row's check sees only its own requests.
    server().ClearLog();
  }
  EXPECT_EQ(no_network, 1);  // the reset one got no reply at all
}

TEST_F(DownloadTest, AFullDiskLeavesTheOldFile) {
  dir().Write("features/item", "the old item");
  const auto before = Snapshot();
  std::shared_ptr<Heard> heard;
  {
    // Half the item's size, so writing breaks off partway. The limit must last until the download
    // has settled, because the writing happens while frames run, and it ends with the block before
    // the results are examined.
    FileSizeLimit limit(kItemBytes / 2);
    heard = Download(Url("/items/a.bin"), "item");
    ASSERT_TRUE(Idle());
  }
  ASSERT_EQ(heard->results.size(), 1u);
  EXPECT_THAT(heard->results[0].result, StartsWith("Request Finished with Error! "));
  EXPECT_EQ(Snapshot(), before);
}

/// Writes a stored (uncompressed) zip of the given files.
void WriteZip(const fs::path& file, const std::vector<std::pair<std::string, std::string>>& entries) {
  int error = 0;
  // Starts from an empty archive whether or not the file already exists.
  zip_t* archive = zip_open(file.c_str(), ZIP_CREATE | ZIP_TRUNCATE, &error);
  ASSERT_TRUE(archive) << error;
  for (const auto& [name, content] : entries) {
    // With 0 as the last argument libzip neither copies nor frees the buffer. The loop therefore
    // binds references into entries, which must live until zip_close reads them.
    zip_source_t* source = zip_source_buffer(archive, content.data(), content.size(), 0);
    ASSERT_GE(zip_file_add(archive, name.c_str(), source, ZIP_FL_ENC_RAW), 0) << zip_strerror(archive);
  }
  // The archive is written out only here. A failed ASSERT leaves just this helper, not the test
  // that called it.
  ASSERT_EQ(zip_close(archive), 0);
}

TEST_F(DownloadTest, AnotherPersonsSuitIsUnzippedIntoItsFolder) {
  WriteZip(dir() / "store" / "suit.zip", {{"g_a000_tops", "tops"}, {"g_a000_shoes", "shoes"}});
  // A file the new archive lacks: its absence afterwards shows that the suit's folder is replaced,
  // not merged into.
  dir().Write("features/g_a000/stale", "from the suit before");
  auto heard = DownloadOther(Url("/items/suit.zip"), NS::RequestPar{{"femalesuit", "g_a000"}}, "g_a000.zip");
  ASSERT_TRUE(Idle());
  ASSERT_EQ(heard->results.size(), 1u);
  EXPECT_EQ(heard->results[0].result, Help::SUCCES);
  EXPECT_EQ(heard->results[0].requestPar, (NS::RequestPar{{"femalesuit", "g_a000"}}));
  EXPECT_EQ(Feature("g_a000/g_a000_tops"), "tops");
  EXPECT_EQ(Feature("g_a000/g_a000_shoes"), "shoes");
  EXPECT_FALSE(fs::exists(features() / "g_a000" / "stale"));
  EXPECT_FALSE(fs::exists(features() / "g_a000.zip"));
  EXPECT_TRUE(TempEmpty());
}

TEST_F(DownloadTest, StoppingLeavesNoTemporaryFile) {
  Download(Url("/fault/stall=5000/items/a.bin"), "item");
  // A file in "temp/" proves the transfer has begun, so the engine is stopped in the middle of a
  // download and not before it.
  ASSERT_TRUE(FramesUntil([&] { return !TempEmpty(); }));
  // The engine is gone from here on, so the checks below look only at the file system.
  StopEngine();
  EXPECT_TRUE(TempEmpty());
  EXPECT_FALSE(fs::exists(features() / "item"));
}

}  // namespace
}  // namespace velnari_test
