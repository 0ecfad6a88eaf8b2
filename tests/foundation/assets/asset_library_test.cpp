/*
 * Drives the asset downloader and loader through whole runs against a catalogue server holding two
 * hair bundles, and judges them by the server's request log, the files and manifests left on the
 * device, and the console. A test starts the server and engine, may write a local manifest, and
 * then lets CheckManifest turn manifest entries into download tasks. DownloadAsset and
 * DownloadAssets run those tasks, and the loader opens what has landed. Work goes on only as the
 * test runs frames, so a listener added right after a request still hears its end. Engine time
 * stands still during a transfer, so measured times are waits, not network speed.
 */
#include <atomic>
#include <filesystem>
#include <limits>

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "asset_fixture.h"
#include "engine/assets/asset.h"
#include "foundation/assets/asset_texts.h"
#include "foundation/framework/json.h"

namespace velnari_test {
namespace {

namespace fs = std::filesystem;
namespace AssetText = AM::AssetText;
using testing::ElementsAre;
using testing::IsEmpty;
using testing::UnorderedElementsAre;

// An ID is also the asset's path below the persistent folder and the end of its URL, so
// Requests(kHair1) counts its fetches. The server's store keeps the same bundle under another
// path, android/female/hair.
constexpr const char* kHair1 = "assets/female/haircut/g_hair_a001";
constexpr const char* kHair2 = "assets/female/haircut/g_hair_a002";
// Requests compares only the end of a path, and a manifest given to Start is counted under this
// path too.
constexpr const char* kStoreManifest = "/assets/1.0/Android/AssetManifest.json";

// Keeps the order of the tasks, so an ElementsAre on the result checks order as well as content.
std::vector<std::string> IDsOf(const std::vector<std::shared_ptr<AM::DownloadTask>>& tasks) {
  std::vector<std::string> IDs;
  for (const auto& task : tasks) IDs.push_back(task->ID);
  return IDs;
}

/// The names in a folder; none when it is missing.
std::vector<std::string> Names(const fs::path& folder) {
  std::vector<std::string> names;
  // With an error code, iterating a missing folder ends at once instead of throwing.
  std::error_code error;
  for (const auto& entry : fs::directory_iterator(folder, error)) names.push_back(entry.path().filename().string());
  return names;
}

/// Collects a task's completion calls.
struct Completions {
  // One entry per call, so ElementsAre(true) proves both the result and that the notice came
  // exactly once.
  std::vector<bool> heard;
  // The listener holds a pointer to this object, which must therefore stay in place for as long as
  // the task can still notify.
  AM::DownloadTask::DownloadCompleteEvent::Listener listener() {
    return [this](const std::shared_ptr<AM::DownloadTask>&, bool success) { heard.push_back(success); };
  }
};

TEST_F(AssetLibraryTest, TheSameVersionIsReadyWithoutFetchingTheManifest) {
  Start();
  // Comes after Start because the URLs need the server's root, and before the check, which
  // compares this version with the server's.
  WriteLocal(catalogue::kStoreVersion, {{kHair1, 10}});
  std::vector<bool> fired;
  downloader().onManifestDownloaded.Subscribe(downloader(), [&](bool newer) { fired.push_back(newer); });
  ASSERT_TRUE(CheckManifest());
  EXPECT_THAT(fired, ElementsAre(false));
  EXPECT_EQ(Requests("Version.json"), 1u);
  EXPECT_EQ(Requests(kStoreManifest), 0u);
  // The store also has kHair2, which the local manifest lacks. It makes no task, since the remote
  // manifest that names it was not fetched.
  EXPECT_THAT(downloader().GetDownloadTasks(), IsEmpty());
}

TEST_F(AssetLibraryTest, ANewerVersionFetchesTheManifestMakesATaskPerMissingIDAndSavesBoth) {
  Start();
  // Version 0 is older than the store's, and location 0 marks the hair as shipped with the app.
  // Only the manifest entry is written, no bundle, so the entry alone must keep the hair from
  // being fetched.
  WriteLocal(0, {{kHair1, 10, {}, "", 0}}, /*packed=*/true);
  std::vector<bool> fired;
  downloader().onManifestDownloaded.Subscribe(downloader(), [&](bool newer) { fired.push_back(newer); });
  std::vector<std::string> merged;
  // The hook gets the local extraInfo, then the remote one, and what it returns is saved as the
  // new local extraInfo.
  downloader().onUpdateManifestExtra = [&](const std::string& old_extra, const std::string& new_extra) {
    merged = {old_extra, new_extra};
    return std::string("merged");
  };
  ASSERT_TRUE(CheckManifest());
  EXPECT_THAT(fired, ElementsAre(true));
  EXPECT_THAT(merged, ElementsAre("{}", ""));
  // The packed hair is on the device; the other hair is still to fetch.
  EXPECT_THAT(IDsOf(downloader().GetDownloadTasks()), ElementsAre(kHair2));
  const auto download = Velnari::DIradi::Json::ToObject<AM::AssetDownloadManifest>(ReadFile(persistent() / "DownloadManifest.json"));
  ASSERT_EQ(download.assetMetas.size(), 1u);
  EXPECT_EQ(download.assetMetas[0].ID, kHair2);
  // The size in the record is the real length of the bundle in the store.
  EXPECT_EQ(download.assetMetas[0].size, static_cast<std::int64_t>(fs::file_size(dir() / "store/android/female/hair/g_hair_a002")));

  // The persistent copy now stands for the device, and reads back as written.
  const auto local = AM::AssetManifest::Load();
  ASSERT_TRUE(local);
  EXPECT_FALSE(local->isPackingVersion);
  // The local version moves up although kHair2 is not here yet. What is still missing is
  // remembered only by DownloadManifest.json.
  EXPECT_EQ(local->version, catalogue::kStoreVersion);
  EXPECT_EQ(local->extraInfo, "merged");
  ASSERT_EQ(local->assetMetas.size(), 1u);
  EXPECT_EQ(local->assetMetas[0].location, AM::AssetLocation::StreamingAsset);
  const std::string text = ReadFile(persistent() / "LocalAssetManifest.json");
  // Writing the loaded manifest again must give the same bytes, so no field is lost or changed on
  // the way.
  EXPECT_EQ(text, Velnari::DIradi::Json::ToJson(*local));
  // rfind from position 0 matches only at the start, so this pins the order of the keys too.
  EXPECT_EQ(text.rfind(R"({"version":1,"assetMetas":[{"ID":")", 0), 0u) << text;
  EXPECT_NE(text.find(R"("size":10,"version":1,"location":0,"dependencies":[],"downloadURL":")"), std::string::npos);
}

TEST_F(AssetLibraryTest, ARestartKeepsWhatWasDownloadedAndWhatIsStillToFetch) {
  Start();
  ASSERT_TRUE(CheckManifest());
  const auto task = downloader().DownloadAsset(kHair1);
  ASSERT_TRUE(Run([&] { return task->success; }));
  Restart();  // before the records' save was due: the downloader's end saves them
  ASSERT_TRUE(CheckManifest());
  // The server and its log live on through Restart, so this one request is the first run's.
  EXPECT_EQ(Requests(kStoreManifest), 1u);  // the same version now
  EXPECT_TRUE(AM::AssetLoader::GetLocalAssetMetaData(kHair1));
  // With no second fetch of the manifest, this task must come from the records saved when the
  // first engine ended.
  EXPECT_THAT(IDsOf(downloader().GetDownloadTasks()), ElementsAre(kHair2));
  const auto again = downloader().DownloadAsset(kHair2);
  ASSERT_TRUE(Run([&] { return !again->processing; }));
  EXPECT_TRUE(again->success);
}

TEST_F(AssetLibraryTest, ADownloadGoesOnThroughASceneLoad) {
  Start();
  dir().Write("packaged/scenes/Other.json", R"({"objects": []})");
  engine().scenes().SetSceneFolder(dir() / "packaged/scenes");
  ASSERT_TRUE(CheckManifest());
  const auto task = downloader().DownloadAsset(kHair1);
  // No frame has run since the request, so the scene changes while the download is under way. A
  // downloader that went with the old scene would lose the task and its ready manifest.
  engine().scenes().LoadScene("Other");
  ASSERT_TRUE(Run([&] { return !task->processing; }));
  EXPECT_TRUE(task->success);
  EXPECT_TRUE(downloader().manifestReady);
  EXPECT_TRUE(AM::AssetLoader::GetLocalAssetMetaData(kHair1));
}

TEST_F(AssetLibraryTest, RefusedEntriesAreNamedAndTheRestOfTheManifestStands) {
  // The first ID climbs out of its folder, the second has an empty part between two slashes, and
  // the third has a URL that is not the web's. One such entry must not cost the good one after
  // them.
  Start(ManifestText(2, {{"../escape", 1},
                         {"assets/a//b", 1},
                         {"assets/file", 1, {}, "file:///etc/passwd"},
                         {kHair1, 1}}));
  ASSERT_TRUE(CheckManifest());
  EXPECT_THAT(IDsOf(downloader().GetDownloadTasks()), ElementsAre(kHair1));
  for (const char* ID : {"../escape", "assets/a//b", "assets/file"}) EXPECT_TRUE(Logged(ID)) << ID;
  EXPECT_TRUE(Logged(AssetText::kBadURL));
  // Joined to the persistent folder, "../escape" would land right here in the test's folder.
  EXPECT_FALSE(fs::exists(dir() / "escape"));
}

TEST_F(AssetLibraryTest, AManifestThatDoesNotParseIsAFailedFetchRetriedEvery3s) {
  Start("this is no manifest");
  downloader().StartManifestCheck();
  // Fetches fall at about 0, 3 and 6 s of the 7 s run, and the next would be due at 9 s, hence
  // three requests.
  RunFor(AM::AssetDownloader::DOWNLOAD_RETRY_DELAY * 2 + 1);
  EXPECT_FALSE(downloader().manifestReady);
  EXPECT_EQ(Requests(kStoreManifest), 3u);
  EXPECT_TRUE(Logged("Download manifest"));
}

TEST_F(AssetLibraryTest, WithoutAnAssetRootTheVersionFetchFailsAndIsRetried) {
  Start("", /*with_root=*/false);
  downloader().StartManifestCheck();
  // Long enough for the first attempt and one retry.
  RunFor(AM::AssetDownloader::DOWNLOAD_RETRY_DELAY + 1);
  EXPECT_FALSE(downloader().manifestReady);
  EXPECT_TRUE(Logged(AssetText::kNoAssetRoot));
  EXPECT_TRUE(Logged(AssetText::kVersionRetry));
  // The server is running, so an empty log shows that the attempts failed before any request was
  // sent.
  EXPECT_THAT(server().log(), IsEmpty());
}

TEST_F(AssetLibraryTest, CreatingTheDownloaderStartsNoCheck) {
  Start();
  // The first call creates the downloader, and that is all this test does with it.
  downloader();
  RunFor(1);
  EXPECT_THAT(server().log(), IsEmpty());
  EXPECT_FALSE(AM::AssetLoader::initialised());
  EXPECT_EQ(AM::AssetLoader::CreateTask(kHair1), nullptr);  // the loader knows no assets yet
}

TEST_F(AssetLibraryTest, ARequestBeforeTheManifestIsReadyWaitsAndRuns) {
  Start();
  Completions done;
  // The second argument is how many seconds the request may wait for the manifest. The 1 s run
  // below uses up little of the 10.
  const auto task = downloader().DownloadAsset(kHair1, 10);
  task->onDownloadComplete.Add(done.listener());
  EXPECT_EQ(downloader().DownloadAsset(kHair1, 10), task);  // the pending one, unchanged
  RunFor(1);
  ASSERT_TRUE(CheckManifest());
  ASSERT_TRUE(Run([&] { return !done.heard.empty(); }));
  EXPECT_THAT(done.heard, ElementsAre(true));
  EXPECT_EQ(ReadFile(persistent() / kHair1), ReadFile(dir() / "store/android/female/hair/g_hair_a001"));
  EXPECT_TRUE(AM::AssetLoader::GetLocalAssetMetaData(kHair1));
  EXPECT_THAT(IDsOf(downloader().GetDownloadTasks()), ElementsAre(kHair2));
  EXPECT_THAT(downloader().pendingTasks, IsEmpty());
  EXPECT_EQ(Requests(kHair1), 1u);

  // Both manifests record the download a moment later.
  RunFor(AM::AssetDownloader::kSaveDelay + kStep);
  const auto local = AM::AssetManifest::Load();
  ASSERT_TRUE(local);
  // The record moves from one manifest to the other: kHair1 is now listed as on the device, and
  // only kHair2 stays in the download manifest.
  ASSERT_EQ(local->assetMetas.size(), 1u);
  EXPECT_EQ(local->assetMetas[0].ID, kHair1);
  EXPECT_EQ(local->assetMetas[0].location, AM::AssetLocation::Downloaded);
  const auto download = AM::AssetDownloadManifest::Load();
  ASSERT_EQ(download.assetMetas.size(), 1u);
  EXPECT_EQ(download.assetMetas[0].ID, kHair2);
}

TEST_F(AssetLibraryTest, ARequestThatOutwaitsItsTimeoutIsStoppedAndHeardOfNoMore) {
  Start();
  Completions done;
  const auto task = downloader().DownloadAsset(kHair1, 1);
  task->onDownloadComplete.Add(done.listener());
  // The limit is 1 s: at 0.9 s nothing may be heard yet, and 0.3 s later the limit has passed with
  // a frame or two to spare.
  RunFor(0.9);
  EXPECT_THAT(done.heard, IsEmpty());
  RunFor(0.3);
  EXPECT_THAT(done.heard, ElementsAre(false));
  EXPECT_THAT(downloader().pendingTasks, IsEmpty());
  ASSERT_TRUE(CheckManifest());
  // A manifest that arrives after the timeout must not bring the stopped request back, neither as
  // a second notice nor as a fetch.
  RunFor(1);
  EXPECT_THAT(done.heard, ElementsAre(false));
  EXPECT_EQ(Requests(kHair1), 0u);
}

TEST_F(AssetLibraryTest, PendingRequestsWithoutTimeoutRunOnceThePendingRoutineSeesTheManifest) {
  Start();
  const auto task = downloader().DownloadAsset(kHair2);
  // Started before the check, so the routine has to wait for the manifest itself.
  downloader().StartPendingDownloads();
  ASSERT_TRUE(CheckManifest());
  ASSERT_TRUE(Run([&] { return task->success; }));
  EXPECT_TRUE(fs::exists(persistent() / kHair2));
}

TEST_F(AssetLibraryTest, DependenciesComeFirstWithProgressWeightedBySize) {
  // Progress after the dependency is its share of the total size: 1 / (1 + 3) = 0.25. With both
  // sizes 0 there is nothing to weigh, so each of the two assets counts as one step, 1 / 2 = 0.5.
  const struct {
    std::int64_t dependency_size, main_size;
    float after_dependency;
  } cases[] = {{1, 3, 0.25f}, {0, 0, 0.5f}};
  for (const auto& c : cases) {
    Start(ManifestText(2, {{kHair1, c.main_size, {kHair2}}, {kHair2, c.dependency_size}}));
    ASSERT_TRUE(CheckManifest());
    const auto main = downloader().GetDownloadTask(kHair1);
    std::vector<float> seen;
    main->onProgressUpdate = [&](float p) { seen.push_back(p); };
    // Runs at the moment the dependency ends, when the main asset must not have been asked for
    // yet.
    downloader().GetDownloadTask(kHair2)->onDownloadComplete.Add(
        [&](const std::shared_ptr<AM::DownloadTask>& dependency, bool success) {
          EXPECT_TRUE(success);
          EXPECT_FLOAT_EQ(main->progress(), c.after_dependency);
          EXPECT_EQ(Requests(kHair1), 0u);
          EXPECT_EQ(dependency->ID, kHair2);
        });
    const auto process = downloader().DownloadAssets({main});
    ASSERT_TRUE(Run([&] { return process->done(); }));
    EXPECT_EQ(process->errorCode, AM::DownloadProcess::ErrorCode::OK);
    EXPECT_TRUE(main->success);
    // Progress may stand still but never goes back, even where one asset ends and the next begins.
    EXPECT_TRUE(std::is_sorted(seen.begin(), seen.end()));
    EXPECT_FLOAT_EQ(seen.back(), 1.0f);
    if (c.main_size == 0)  // size 0: by step, whatever the reply's length
      for (const float p : seen) EXPECT_THAT(p, testing::AnyOf(0.0f, 0.5f, 1.0f));
    EXPECT_EQ(Requests(kHair2), 1u);
    EXPECT_THAT(downloader().GetDownloadTasks(), IsEmpty());
    // The run's end saves both manifests.
    EXPECT_THAT(AM::AssetDownloadManifest::Load().assetMetas, IsEmpty());
    EXPECT_EQ(AM::AssetManifest::Load()->assetMetas.size(), 2u);
    // Without this the second case would find version 2 already saved on the device and make no
    // tasks.
    EndRun();
  }
}

TEST_F(AssetLibraryTest, ADependencyCycleFailsItsTasksNamingTheCycle) {
  // Two cycles: one through two assets, and one asset that needs itself.
  Start(ManifestText(2, {{kHair1, 1, {kHair2}}, {kHair2, 1, {kHair1}}, {"assets/self", 1, {"assets/self"}}}));
  ASSERT_TRUE(CheckManifest());
  const auto process = downloader().DownloadAssets({downloader().GetDownloadTask(kHair1)});
  const auto self = downloader().DownloadAsset("assets/self");
  ASSERT_TRUE(Run([&] { return process->done() && !self->processing; }));
  EXPECT_EQ(process->errorCode, AM::DownloadProcess::ErrorCode::DownloadFailed);
  EXPECT_FALSE(downloader().GetDownloadTask(kHair1)->success);
  EXPECT_FALSE(downloader().GetDownloadTask(kHair2)->success);
  EXPECT_FALSE(self->success);
  // The message follows the chain from the asset asked for until an ID comes round again.
  EXPECT_TRUE(Logged(std::string(kHair1) + " -> " + kHair2 + " -> " + kHair1));
  EXPECT_TRUE(Logged("assets/self -> assets/self"));
  EXPECT_THAT(server().log().size(), 2u);  // the version file and the manifest
}

TEST_F(AssetLibraryTest, RetriesAreCountedAsTheTaskAndTheRequestEachCountThem) {
  // The request retries its task maxRetryCount times, and each run of the
  // task makes up to maxRetryCount attempts (at least one); every wait is
  // 3 s of engine time.
  const struct {
    // With a count of n there are up to (n + 1) * max(n, 1) attempts: 1 for 0, 2 for 1, and 3 * 2
    // = 6 for 2. So six failures use up a count of 2, while after three the fourth request
    // succeeds.
    int maxRetryCount;
    int failures;  // 500s before the server answers
    bool success;
    std::size_t requests;
    // One less than the requests, as a wait lies only between two attempts.
    int waits;
  } cases[] = {
      {0, 0, true, 1, 0}, {0, 1, false, 1, 0}, {1, 1, true, 2, 1},
      {1, 2, false, 2, 1}, {2, 3, true, 4, 3}, {2, 6, false, 6, 5},
      {std::numeric_limits<int>::max(), 3, true, 4, 3},  // without limit, as the GIF tasks retry
  };
  for (const auto& c : cases) {
    Start(ManifestText(2, {{kHair1, 1, {}, "{root}/flaky/" + std::string(kHair1)}}));
    // Shared, so the counter lives as long as the route that holds it, and atomic, so the server
    // may answer from another thread.
    auto served = std::make_shared<std::atomic<int>>(0);
    const std::string file = (dir() / "store/android/female/hair/g_hair_a001").string();
    server().AddRoute("/flaky/", [served, file, failures = c.failures](const catalogue::Asked&) {
      catalogue::Answer answer;
      // Compares the count before raising it: with 3 failures, calls 0, 1 and 2 get a 500 and the
      // fourth gets the file.
      if ((*served)++ < failures) {
        answer.status = 500;
      } else {
        answer.file = file;
      }
      return answer;
    });
    ASSERT_TRUE(CheckManifest());
    const auto task = downloader().GetDownloadTask(kHair1);
    task->maxRetryCount = c.maxRetryCount;
    Completions done;
    task->onDownloadComplete.Add(done.listener());
    const double began = engine().time();
    downloader().DownloadAssetAsync(task);
    ASSERT_TRUE(Run([&] { return !task->processing; }));
    const double waited = engine().time() - began;
    EXPECT_EQ(task->success, c.success) << c.maxRetryCount << "/" << c.failures;
    EXPECT_THAT(done.heard, ElementsAre(c.success));  // one notice, at the end
    EXPECT_EQ(Requests(kHair1), c.requests) << c.maxRetryCount << "/" << c.failures;
    // Five waits must take between 15 and 15.3 s. The upper margin of three frames is there
    // because engine time moves in whole steps, and the tiny lower one is for rounding.
    EXPECT_GE(waited, c.waits * AM::AssetDownloader::DOWNLOAD_RETRY_DELAY - 1e-6);
    EXPECT_LE(waited, c.waits * AM::AssetDownloader::DOWNLOAD_RETRY_DELAY + 3 * kStep);
    EXPECT_EQ(fs::exists(persistent() / kHair1), c.success);
    EndRun();
  }
}

TEST_F(AssetLibraryTest, AStallEndsTheAttemptWithDownloadTimeoutAndLeavesNoFile) {
  Start(ManifestText(2, {{kHair1, 100, {}, "{root}/fault/stall=10/assets/1.0/Android/" + std::string(kHair1)}}));
  ASSERT_TRUE(CheckManifest());
  // Frames add no engine time while a transfer is in flight, so this limit has to run out by
  // another clock.
  downloader().downloadTimeout = 0.3;
  const auto task = downloader().DownloadAsset(kHair1);
  ASSERT_TRUE(Run([&] { return !task->processing; }));
  EXPECT_FALSE(task->success);
  EXPECT_TRUE(Logged(AssetText::kTimeout));
  // The task ends before its transfer is necessarily gone, so the folder is looked at only once
  // the client has nothing pending and one more frame has run.
  ASSERT_TRUE(Run([] { return engine::HttpClient::Current().pending() == 0; }));
  RunFor(kStep);
  EXPECT_THAT(Names(persistent() / "assets/female/haircut"), IsEmpty());
}

TEST_F(AssetLibraryTest, TwoRequestsForOneIDShareOneTaskAndOneTransfer) {
  Start();
  ASSERT_TRUE(CheckManifest());
  Completions first, second;
  const auto a = downloader().DownloadAsset(kHair1);
  a->onDownloadComplete.Add(first.listener());
  const auto b = downloader().DownloadAsset(kHair1);
  b->onDownloadComplete.Add(second.listener());
  // The second request joins the running task, so both listeners hang on one object and hear the
  // same single transfer end.
  EXPECT_EQ(a, b);
  ASSERT_TRUE(Run([&] { return a->success; }));
  EXPECT_THAT(first.heard, ElementsAre(true));
  EXPECT_THAT(second.heard, ElementsAre(true));
  EXPECT_EQ(Requests(kHair1), 1u);
  EXPECT_EQ(downloader().DownloadAsset("assets/unknown"), nullptr);
  EXPECT_TRUE(Logged("assets/unknown"));
}

TEST_F(AssetLibraryTest, StopEndsARunningTask) {
  Start(ManifestText(2, {{kHair1, 100, {}, "{root}/fault/stall=10/assets/1.0/Android/" + std::string(kHair1)}}));
  ASSERT_TRUE(CheckManifest());
  Completions done;
  const auto task = downloader().DownloadAsset(kHair1);
  task->onDownloadComplete.Add(done.listener());
  // Waits until some bytes have arrived, so that Stop cuts into a transfer and not into a task
  // that has yet to begin.
  ASSERT_TRUE(Run([&] { return task->progress() > 0; }));
  task->Stop();
  // No frame has run since Stop, so the notice comes from within the call.
  EXPECT_THAT(done.heard, ElementsAre(false));
  EXPECT_FALSE(task->processing);
  ASSERT_TRUE(Run([] { return engine::HttpClient::Current().pending() == 0; }));
  // Two retry delays give a wrongly scheduled retry time to show up as a second request or notice.
  RunFor(AM::AssetDownloader::DOWNLOAD_RETRY_DELAY * 2);
  EXPECT_THAT(done.heard, ElementsAre(false));
  EXPECT_EQ(Requests(kHair1), 1u);
  EXPECT_THAT(Names(persistent() / "assets/female/haircut"), IsEmpty());
}

TEST_F(AssetLibraryTest, AFailedWriteIsAFailedAttemptAndLeavesNoPartialFile) {
  Start();
  // A folder where the asset's file should go cannot be replaced.
  dir().Write("persistent/" + std::string(kHair1) + "/blocker", "x");
  ASSERT_TRUE(CheckManifest());
  const auto task = downloader().DownloadAsset(kHair1);
  ASSERT_TRUE(Run([&] { return !task->processing; }));
  EXPECT_FALSE(task->success);
  EXPECT_EQ(task->progress(), 0.0f);
  EXPECT_TRUE(Logged("cannot be put in place"));
  // The one name left is the blocking folder itself. A temporary file left beside it would show as
  // a second name.
  EXPECT_THAT(Names(persistent() / "assets/female/haircut"), ElementsAre("g_hair_a001"));
}

TEST_F(AssetLibraryTest, ADownloadedAssetOpensThroughALoadTaskWithItsDependencies) {
  Start(ManifestText(2, {{kHair1, 1, {kHair2}}, {kHair2, 1}}));
  ASSERT_TRUE(CheckManifest());
  const auto process = downloader().DownloadAssets({downloader().GetDownloadTask(kHair1)});
  ASSERT_TRUE(Run([&] { return process->done(); }));
  ASSERT_EQ(process->errorCode, AM::DownloadProcess::ErrorCode::OK);

  std::vector<bool> loaded;
  // CreateTask only prepares the load and keeps the callback; StartLoadAsset sets it going.
  const auto task = AM::AssetLoader::CreateTask(
      kHair1, [&](const std::shared_ptr<AM::LoadTask>&, bool success) { loaded.push_back(success); });
  ASSERT_TRUE(task);
  EXPECT_TRUE(AM::AssetLoader::StartLoadAsset(task));
  EXPECT_EQ(AM::AssetLoader::LoadAsset(kHair1), task);  // the loading one
  ASSERT_TRUE(Run([&] { return !loaded.empty(); }));
  EXPECT_THAT(loaded, ElementsAre(true));
  ASSERT_TRUE(task->assetBundle);
  const auto text = std::dynamic_pointer_cast<engine::TextAsset>(task->instance);
  ASSERT_TRUE(text);
  EXPECT_EQ(text->text, "text of mesh_g_hair_a001");
  std::vector<std::string> IDs;
  // The dependency is entered under its own ID, although only kHair1 was asked for.
  for (const auto& [ID, loadedTask] : AM::AssetLoader::instance().loadedAssets) IDs.push_back(ID);
  EXPECT_THAT(IDs, UnorderedElementsAre(kHair1, kHair2));
  EXPECT_THAT(AM::AssetLoader::instance().loadingAssets, IsEmpty());

  // A later request gets the loaded task and its callback at once.
  EXPECT_EQ(AM::AssetLoader::LoadAsset(kHair1), task);
  EXPECT_EQ(AM::AssetLoader::CreateTask("assets/unknown"), nullptr);
  EXPECT_TRUE(Logged("Asset meta data doesn't exist, asset ID : assets/unknown"));
}

TEST_F(AssetLibraryTest, ALoadWhoseBundleDoesNotOpenFails) {
  Start();
  dir().Write("persistent/assets/broken", "not a bundle");
  WriteBundle("packaged/StreamingAssets/assets/packed_hair", "packed_mesh");
  // Location 1, the default, is looked up in the persistent folder and location 0 in the packaged
  // StreamingAssets, which is why the two files were written to different places. "assets/absent"
  // has no entry at all.
  WriteLocal(1, {{"assets/broken", 1},
                 {"assets/packed_hair", 1, {}, "", 0},
                 {"assets/needs", 1, {"assets/absent"}},
                 {"assets/loop", 1, {"assets/loop"}}});
  // Init makes the local manifest's entries known to the loader, so it must follow WriteLocal. No
  // manifest check or download is needed here.
  AM::AssetLoader::Init();
  const struct {
    const char* ID;
    bool success;
  } cases[] = {{"assets/broken", false}, {"assets/packed_hair", true}, {"assets/needs", false}, {"assets/loop", false}};
  for (const auto& c : cases) {
    const auto task = AM::AssetLoader::LoadAsset(c.ID);
    // Even a load that is bound to fail gives a task, and the failure shows only in its success
    // flag and empty instance.
    ASSERT_TRUE(task) << c.ID;
    ASSERT_TRUE(Run([&] { return !task->processing; })) << c.ID;
    EXPECT_EQ(task->success, c.success) << c.ID;
    EXPECT_EQ(static_cast<bool>(task->instance), c.success) << c.ID;
  }
  EXPECT_TRUE(Logged("Load main asset failed : assets/broken"));
  EXPECT_TRUE(Logged("Get dependent asset size failed, Asset ID : assets/needs"));
  EXPECT_TRUE(Logged("Dependency cycle: assets/loop -> assets/loop"));
}

}  // namespace
}  // namespace velnari_test
