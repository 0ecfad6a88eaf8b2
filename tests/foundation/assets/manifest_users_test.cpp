// What stands on the asset manifest library: the resource facade's loads
// and extra data by asset ID, and the download manager's GIF scenarios and
// feature downloads, against the loopback catalogue server.

#include <string>
#include <vector>

#include <gmock/gmock.h>
#include <velnari_host_plugin.h>

#include "asset_fixture.h"
#include "foundation/host/host_library.h"
#include "foundation/resources/character_profile.h"
#include "foundation/resources/download_manager.h"
#include "foundation/resources/resource_facade.h"
#include "support/host_calls.h"

namespace velnari_test {
namespace {

using testing::ElementsAre;
using testing::IsEmpty;
using testing::UnorderedElementsAre;
using Velnari::Resources::AssetExtraData;
using Velnari::Resources::CharacterProfile;
using Velnari::Resources::DownloadManager;
using Velnari::Resources::ResourceManager;
using Velnari::Resources::Sex;

// An asset's ID is also its path below the persistent folder, which is why the tests can check for
// a downloaded file with persistent() / ID.
constexpr const char* kHair1 = "assets/female/haircut/g_hair_a001";
constexpr const char* kHair2 = "assets/female/haircut/g_hair_a002";
constexpr const char* kWaveF = "assets/female/gif/wave";
constexpr const char* kDanceF = "assets/female/gif/dance";
constexpr const char* kWaveM = "assets/male/gif/wave";

class ManifestUsersTest : public AssetLibraryTest {
 protected:
  // The GIF bundles are written here, before a test body starts the server. Recorded host calls
  // and prepared answers are cleared too, because the tests count calls exactly and a leftover one
  // would be taken for their own.
  ManifestUsersTest() {
    WriteBundle("store/android/female/gif/wave", "wave_f");
    WriteBundle("store/android/female/gif/dance", "dance_f");
    WriteBundle("store/android/male/gif/wave", "wave_m");
    vhp_clear_calls();
    vhp_clear_answers();
    vhp_set_quiet(1);
  }
  ~ManifestUsersTest() override { vhp_clear_calls(); }

  /// Starts server and engine with the host library, the device holding
  /// `local` (version 1) and the server the store's manifest (a newer one
  /// when `newer`).
  void StartWith(const std::vector<MetaSpec>& local, bool newer = true) {
    // With newer false, the server's manifest text and the device's are both built from the number
    // 1 and the same list, so the device is up to date. With newer true the device gets 0 and the
    // server the store's own manifest.
    Start(newer ? "" : ManifestText(1, local));
    Velnari::HostLibrary::Install(VELNARI_TEST_PLUGIN_PATH);
    WriteLocal(newer ? 0 : 1, local);
  }
  /// Lists the local assets as loaded bundles: each file in place.
  void Place(const std::string& ID, const std::string& from) const {
    // copy_file makes no folders, so the parents come first. It also throws when the target
    // exists, so an ID can be placed only once in a test.
    std::filesystem::create_directories((persistent() / ID).parent_path());
    std::filesystem::copy_file(dir() / from, persistent() / ID);
  }
};

TEST_F(ManifestUsersTest, TheFacadeLoadsByAssetIdAndListsTheLoadsItStarted) {
  StartWith({{kHair1, 10}, {kHair2, 10}}, /*newer=*/false);
  ResourceManager& facade = ResourceManager::instance();
  EXPECT_FALSE(facade.HasLocalAsset(kHair1)) << "the library is not started";
  EXPECT_EQ(facade.LoadAsset(kHair1), nullptr);

  // Both files are in place before Init, so the library finds them as local assets from its start.
  Place(kHair1, "store/android/female/hair/g_hair_a001");
  Place(kHair2, "store/android/female/hair/g_hair_a002");
  AM::AssetLoader::Init();
  EXPECT_TRUE(facade.HasLocalAsset(kHair1));
  EXPECT_FALSE(facade.HasLocalAsset("assets/female/haircut/g_hair_zzz"));

  const auto async = facade.LoadAssetAsnyc(kHair1);
  const auto thumbnail = facade.LoadThumbnail(kHair2);
  // The second request for the same thumbnail must not add a second entry: the list below holds
  // two IDs after three calls, in the order the loads began.
  facade.LoadThumbnail(kHair2);
  ASSERT_TRUE(async && thumbnail);
  EXPECT_THAT(facade.mLoadingTasks, ElementsAre(kHair1, kHair2)) << "each once";
  // Both tasks have ended here, yet only the async load's ID leaves the list. The thumbnail's
  // stays until Cleanup.
  ASSERT_TRUE(Run([&] { return !async->processing && !thumbnail->processing; }));
  EXPECT_TRUE(async->success);
  EXPECT_NE(async->instance, nullptr);
  EXPECT_THAT(facade.mLoadingTasks, ElementsAre(kHair2)) << "the async load's end took it off";
  // The load that already ended is handed out again as the same task object, not started anew.
  EXPECT_EQ(facade.LoadAsset(kHair1), async) << "one task an asset";
  facade.Cleanup();
  EXPECT_THAT(facade.mLoadingTasks, IsEmpty());
}

TEST_F(ManifestUsersTest, ExtraDataComesFromTheAssetsMetaAndTextThatIsNoneIsLoggedAndGivesNone) {
  Start();
  const std::string custom = R"({"hasCustomColors": true, "colors": [{"r": 10, "g": 20, "b": 30, "a": 255}]})";
  std::string manifest = ManifestText(1, {{kHair1, 1}, {kHair2, 1}, {kWaveF, 1}});
  // The fixture writes empty extra texts: give each asset its own.
  const auto give = [&](const std::string& ID, const std::string& extra) {
    const std::string key = "\"ID\":\"" + ID + "\"";
    const std::size_t at = manifest.find("\"extraInfo\":\"\"", manifest.find(key));
    manifest.replace(at, 14, "\"extraInfo\":" + nlohmann::json(extra).dump());
  };
  give(kHair1, custom);
  give(kHair2, "{not json");
  give(kWaveF, R"({"hasCustomColors": "yes"})");
  // Puts the running server's root wherever the placeholder stands, which is why Start comes
  // first. The search begins again after each replacement until none is left.
  for (auto at = manifest.find(catalogue::kRootPlaceholder); at != std::string::npos;
       at = manifest.find(catalogue::kRootPlaceholder))
    manifest.replace(at, std::string_view(catalogue::kRootPlaceholder).size(), server().root());
  // The manifest must be on disk before Init, which takes the assets' meta data from it.
  dir().Write("persistent/LocalAssetManifest.json", manifest);
  AM::AssetLoader::Init();

  const std::optional<AssetExtraData> data = AssetExtraData::Create(kHair1);
  ASSERT_TRUE(data);
  EXPECT_TRUE(data->hasCustomColors);
  EXPECT_THAT(data->colors, ElementsAre(Velnari::Resources::Color32{10, 20, 30, 255}));
  // Three ways to have no extra data: text that does not parse, JSON whose flag is a string
  // instead of a bool, and an ID the manifest does not list. Each must give nothing and name the
  // ID in the log.
  for (const char* ID : {kHair2, kWaveF, "assets/female/haircut/g_hair_zzz"}) {
    SCOPED_TRACE(ID);
    EXPECT_FALSE(AssetExtraData::Create(ID));
    EXPECT_TRUE(Logged(ID));
  }
  EXPECT_TRUE(Logged("Get AssetMetaData failed, ID : assets/female/haircut/g_hair_zzz"));

  // The manifest's colour lists: a merge onto none, then text that is no
  // colour data, which keeps what was stored.
  ResourceManager& facade = ResourceManager::instance();
  const std::string colours = R"({"assetOrder": [")" + std::string(kWaveF) +
                              R"("], "commonFeatureColors": [{"type": 4, "colors": [{"r": 1, "g": 2, "b": 3, "a": 4}]}]})";
  ASSERT_TRUE(facade.UpdateManifestExtra("", colours));
  EXPECT_THAT(facade.GetGifScenarios(Sex::female), ElementsAre(kWaveF));
  // The bad pairs are a first text that does not parse, a second that is an array instead of an
  // object, and a colour whose red is a string. After each one the GIF list from the good merge
  // must be unchanged, so a failed merge leaves nothing half stored.
  for (const std::pair<const char*, const char*> bad : {std::pair{"{", "{}"}, {"{}", "[1]"}, {"{}", R"({"commonFeatureColors": [{"type": 4, "colors": [{"r": "red"}]}]})"}}) {
    SCOPED_TRACE(std::string(bad.first) + " + " + bad.second);
    EXPECT_FALSE(facade.UpdateManifestExtra(bad.first, bad.second));
    EXPECT_THAT(facade.GetGifScenarios(Sex::female), ElementsAre(kWaveF));
  }
}

TEST_F(ManifestUsersTest, AManifestCheckFetchesTheSavedSexsGifsRetryingWithoutLimit) {
  StartWith({{kHair1, 10}});
  DownloadManager& manager = DownloadManager::instance();
  int updated = 0;
  manager.onManifestUpdated.Subscribe(manager, [&] { ++updated; });
  // The profile is loaded before the manifest check because the check picks the GIFs by the saved
  // sex; 0 selects the female ones.
  CharacterProfile::LoadFromJson(R"({"sex": 0, "lastUpdateTime": 3, "selectedFeatures": []})");
  ASSERT_TRUE(CharacterProfile::instance().hasSavedProfile());

  ASSERT_TRUE(CheckManifest());
  EXPECT_EQ(updated, 1);
  std::vector<std::string> listed;
  // The tasks are read before the engine runs on, since each finished one is taken off the list.
  for (const auto& task : manager.gifTasks) {
    listed.push_back(task->ID);
    EXPECT_EQ(task->maxRetryCount, DownloadManager::GIF_RETRY_COUNT);
  }
  EXPECT_THAT(listed, UnorderedElementsAre(kDanceF, kWaveF)) << "the female ones only";
  ASSERT_TRUE(Run([&] { return manager.gifTasks.empty(); })) << "each done is taken off";
  EXPECT_TRUE(std::filesystem::exists(persistent() / kWaveF));
  EXPECT_TRUE(std::filesystem::exists(persistent() / kDanceF));
  EXPECT_FALSE(std::filesystem::exists(persistent() / kWaveM));

  // A change of sex fetches the other sex's.
  CharacterProfile::UpdateSex(Sex::male);
  // UpdateSex fills the list within the call: no frame is run between it and this check. Only the
  // one male GIF in the store is expected.
  ASSERT_EQ(manager.gifTasks.size(), 1u);
  EXPECT_EQ(manager.gifTasks[0]->ID, kWaveM);
  ASSERT_TRUE(Run([&] { return manager.gifTasks.empty(); }));
}

TEST_F(ManifestUsersTest, WithoutASavedProfileTheCheckFetchesNoGifs) {
  StartWith({{kHair1, 10}});
  DownloadManager& manager = DownloadManager::instance();
  ASSERT_TRUE(CheckManifest());
  EXPECT_THAT(manager.gifTasks, IsEmpty());
  // An empty task list alone would not show a fetch begun later or outside it, so the engine runs
  // on before the server's requests are counted.
  RunFor(1);
  EXPECT_EQ(Requests("/gif/wave"), 0u);
}

TEST_F(ManifestUsersTest, FeatureDownloadsFetchTheProfilesAssetsReportingProgressThenLoadIt) {
  StartWith({{kHair1, 10}});
  DownloadManager& manager = DownloadManager::instance();
  CharacterProfile::LoadFromJson(R"({"sex": 0, "lastUpdateTime": 3, "selectedFeatures": []})");
  ASSERT_TRUE(CheckManifest());
  // The GIF downloads are let finish and the recorded calls cleared, so that the calls checked
  // below belong to the feature download alone.
  ASSERT_TRUE(Run([&] { return manager.gifTasks.empty(); }));
  vhp_clear_calls();

  // Saving stamps a profile with the time of the save: this one is newer.
  const std::string newer = R"({"sex": 0, "lastUpdateTime": 2000000000, "selectedFeatures": [)"
                            R"({"part": 4, "assetID": ")" + std::string(kHair2) + R"(", "color": {"r": 1, "g": 2, "b": 3, "a": 255}}]})";
  manager.StartRoutine(manager.DownloadFeatures(newer));
  // The status call marks the routine's end. ElementsAre then requires exactly one, so a second
  // status sent by that time would fail.
  ASSERT_TRUE(Run([&] { return !FirstArguments("_unityDownloadDataStatus").empty(); }));
  EXPECT_THAT(FirstArguments("_unityDownloadDataStatus"), ElementsAre("True"));
  EXPECT_FALSE(FirstArguments("_unityDownloadProcess").empty());
  EXPECT_TRUE(std::filesystem::exists(persistent() / kHair2));
  const auto* hair = CharacterProfile::instance().GetSelectedFeature(Velnari::Resources::AssetType::haircut);
  ASSERT_NE(hair, nullptr) << "the profile loaded";
  EXPECT_EQ(hair->assetID, kHair2);
  // Saving replaces the profile's own time, so the value is read back here instead of assuming
  // 2000000000.
  const std::int32_t stored = CharacterProfile::instance().lastUpdateTime;

  // None of these rows may reach the server or change the stored profile. An older profile still
  // reports True, since there is nothing to fetch; text that is no profile and an unobtainable
  // asset report False. The last row carries a late time so that it is not passed over as older.
  const struct {
    const char* what;
    std::string json;
    const char* status;
  } cases[] = {
      {"the stored profile is newer", R"({"sex": 0, "lastUpdateTime": 1, "selectedFeatures": []})", "True"},
      {"no profile", "not json", "False"},
      {"an asset neither listed nor on the device",
       R"({"sex": 0, "lastUpdateTime": 2000000000, "selectedFeatures": [{"part": 4, "assetID": "assets/female/haircut/zzz"}]})",
       "False"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    vhp_clear_calls();
    server().ClearLog();
    manager.StartRoutine(manager.DownloadFeatures(c.json));
    ASSERT_TRUE(Run([&] { return !FirstArguments("_unityDownloadDataStatus").empty(); }));
    EXPECT_THAT(FirstArguments("_unityDownloadDataStatus"), ElementsAre(c.status));
    EXPECT_THAT(server().log(), IsEmpty());
    EXPECT_EQ(CharacterProfile::instance().lastUpdateTime, stored) << "the stored profile stays";
  }
}

TEST_F(ManifestUsersTest, TheLibraryOutlivesTheSceneThatMadeIt) {
  StartWith({{kHair1, 10}});
  AM::AssetLoader::Init();
  // The addresses are kept from before the scene change and compared after it, so a library
  // destroyed and made again would be noticed.
  AM::AssetDownloader* downloader = &AM::AssetDownloader::instance();
  AM::AssetLoader* loader = AM::AssetLoader::existing();
  int heard = 0;
  downloader->onManifestDownloaded.Subscribe(*downloader, [&](bool) { ++heard; });
  dir().Write("packaged/scenes/Other.json", R"({"objects": []})");
  engine().scenes().SetSceneFolder(dir() / "packaged" / "scenes");
  engine().scenes().LoadScene("Other");
  // Gives the scene change time to take place before the pointers are compared.
  RunFor(0.5);
  EXPECT_EQ(AM::AssetDownloader::existing(), downloader);
  EXPECT_EQ(AM::AssetLoader::existing(), loader);
  ASSERT_TRUE(CheckManifest());
  // The listener was added in the first scene and the check runs in the second; a count of 1 shows
  // that the subscription survived and was not doubled.
  EXPECT_EQ(heard, 1) << "its listeners still hear";
}

}  // namespace
}  // namespace velnari_test
