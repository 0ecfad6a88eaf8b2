// The bundle cache: one open per file and scene, one cache with the
// engine's, async loads, what a scene change or a stopped load leaves
// behind, and the one report the host gets of each failed load.

#include <fstream>

#include <gmock/gmock.h>
#include <velnari_host_plugin.h>

#include "engine/assets/asset.h"
#include "engine/assets/texture.h"
#include "engine/assets/bundle.h"
#include "engine/assets/bundle_open.h"
#include "foundation/framework/bundle_cache.h"
#include "foundation/host/host_library.h"
#include "support/bundle_builder.h"
#include "support/engine_fixture.h"
#include "support/host_calls.h"

namespace velnari_test {
namespace {

using Velnari::DIradi::ResourceManager;
using testing::ElementsAre;
using testing::HasSubstr;
using testing::IsEmpty;

/// A bundle holding one text asset.
void WriteTextBundle(const std::filesystem::path& file, const std::string& name, const std::string& text) {
  // The text goes into the extras of the first scene, under the asset's name, which is where a
  // bundle's text assets are read from.
  BundleBuilder builder;
  builder.json()["scenes"][0]["extras"]["texts"][name] = text;
  const auto bytes = builder.Build();
  // An output stream does not create folders, so the parent must exist before the file is opened.
  std::filesystem::create_directories(file.parent_path());
  std::ofstream(file, std::ios::binary).write(reinterpret_cast<const char*>(bytes.data()),
                                              static_cast<std::streamsize>(bytes.size()));
}

// Both bundles have the same file name and the same asset name and differ only in folder and text.
// The text that comes back therefore tells which file was read.
class BundleCacheTest : public EngineTest {
 protected:
  BundleCacheTest() {
    WriteTextBundle(dir() / "a" / "item", "greeting", "from a");
    WriteTextBundle(dir() / "b" / "item", "greeting", "from b");
    vhp_set_quiet(1);
    Velnari::HostLibrary::Install(VELNARI_TEST_PLUGIN_PATH);
    // The count is taken after the library is installed, so calls made up to this point do not
    // turn up in the first TakeHostErrors.
    calls_seen_ = vhp_call_count();
  }
  std::string File(const char* folder) const { return (dir() / folder / "item").string(); }
  ResourceManager& manager() { return ResourceManager::instance(); }
  // A missing asset becomes a text of its own, so a test can compare results without reading
  // through a null pointer.
  std::string TextOf(const std::shared_ptr<engine::TextAsset>& asset) { return asset ? asset->text : "(none)"; }
  /// The host's `_unityLogError` texts since the last call.
  std::vector<std::string> TakeHostErrors() { return TakeFirstArguments("_unityLogError", calls_seen_); }

 private:
  // The place in the host's call record up to which errors have been taken. Each take starts from
  // here, so a test sees only what is new since its last look.
  std::size_t calls_seen_ = 0;
};

TEST_F(BundleCacheTest, LoadsNamedAssetsAndKeysFilesByFullPath) {
  EXPECT_EQ(TextOf(manager().LoadAsset<engine::TextAsset>(File("a"), "greeting")), "from a");
  EXPECT_EQ(TextOf(manager().LoadAsset<engine::TextAsset>(File("b"), "greeting")), "from b")
      << "the same file name in another folder is another bundle";
  EXPECT_TRUE(ResourceManager::HasAssetBundle(File("a")));
  // The key is the normalised full path: "a/./item" and "a/item" reach the same cached bundle.
  EXPECT_EQ(ResourceManager::GetAssetBundleFromCache(File("a")),
            ResourceManager::GetAssetBundleFromCache((dir() / "a" / "." / "item").string()));
  // The name exists, but as a text. A lookup must match both name and type, and a mismatch counts
  // as a failed load, so the host gets one report.
  EXPECT_EQ(manager().LoadAsset<engine::Texture>(File("a"), "greeting"), nullptr) << "of another type";
  EXPECT_THAT(TakeHostErrors(), ElementsAre("ResourceManager::LoadAsset bundle " + File("a") +
                                            " has no asset \"greeting\" of the kind asked for"));
}

TEST_F(BundleCacheTest, IsTheEnginesOneCache) {
  auto text = manager().LoadAsset<engine::TextAsset>(File("a"), "greeting");
  const auto cached = ResourceManager::GetAssetBundleFromCache(File("a"));
  ASSERT_TRUE(cached);
  // Pointer equality is the point here: the engine and the manager must hand out the same bundle
  // object, or one file would be open twice.
  EXPECT_EQ(engine::OpenBundle(File("a")), cached) << "the engine opens nothing again";
  EXPECT_EQ(engine::FindOpenBundle(File("a")), cached);
  EXPECT_EQ(engine::OpenBundles().size(), 1u);

  // Whatever closes the bundle, the cache forgets it; removing only forgets.
  engine::CloseAllBundles(false);
  // The manager was not told about this closing, so the answer must come from the engine's own
  // list of open bundles.
  EXPECT_FALSE(ResourceManager::HasAssetBundle(File("a")));
  auto reopened = engine::OpenBundle(File("b"));
  EXPECT_EQ(ResourceManager::GetAssetBundleFromCache(File("b")), reopened);
  // RemoveAssetBundle drops the entry but leaves the bundle open, so the caller still holding it
  // can add the same object back. UnLoadAssetBundle below does both: it closes the bundle and
  // drops the entry.
  ResourceManager::RemoveAssetBundle(File("b"));
  EXPECT_FALSE(ResourceManager::HasAssetBundle(File("b")));
  EXPECT_FALSE(reopened->gone());
  ResourceManager::AddAssetBundle(File("b"), reopened);
  EXPECT_EQ(engine::OpenBundle(File("b")), reopened);
  ResourceManager::UnLoadAssetBundle(File("b"), false);
  EXPECT_TRUE(reopened->gone());
  EXPECT_FALSE(ResourceManager::HasAssetBundle(File("b")));
}

TEST_F(BundleCacheTest, EmptyNamesAndMissingFilesGiveNothing) {
  // An empty bundle name or asset name is turned away before any file is touched and without a
  // report to the host.
  EXPECT_EQ(manager().LoadAsset<engine::TextAsset>("", "greeting"), nullptr);
  EXPECT_EQ(manager().LoadAsset<engine::TextAsset>(File("a"), ""), nullptr);
  EXPECT_FALSE(ResourceManager::HasAssetBundle(File("a"))) << "an empty asset name opens nothing";
  EXPECT_THAT(TakeHostErrors(), IsEmpty()) << "a caller's slip, not a failed load";
  // A name that was given but has no file behind it is a real failure: the result is null, the
  // console gets a line and the host gets one error with the reason.
  EXPECT_EQ(manager().LoadAsset<engine::TextAsset>(File("missing"), "greeting"), nullptr);
  EXPECT_THAT(engine().console().lines(), testing::Contains(HasSubstr("Load AssetBundle error")));
  EXPECT_THAT(TakeHostErrors(), ElementsAre(HasSubstr("bundle " + File("missing") + " refused: item: cannot be read")));
}

TEST_F(BundleCacheTest, ARefusedBundleReachesTheHostOncePerOpen) {
  // The file begins like a glTF but has no valid content, so it can be read from disk and is
  // refused only when its bytes are examined.
  dir().Write("broken/item", "glTF but not really");
  const std::string broken = (dir() / "broken" / "item").string();
  int called = 0;
  // A callback with an asset would add 100 and one without adds 1. Reaching exactly 2 therefore
  // proves that two callbacks came and that neither had an asset.
  auto count = [&](std::shared_ptr<engine::TextAsset> asset) { called += asset ? 100 : 1; };
  manager().LoadAssetAsync<engine::TextAsset>(broken, "greeting", count);
  // The second request arrives while the first open is still pending and joins it, which is why a
  // single error is expected for two failed loads.
  manager().LoadAssetAsync<engine::TextAsset>(broken, "greeting", count);
  ASSERT_TRUE(FramesUntil([&] { return called == 2; })) << "both called back with nothing";
  const auto errors = TakeHostErrors();
  ASSERT_THAT(errors, ElementsAre(HasSubstr("ResourceManager::LoadAsset bundle " + broken + " refused: item: ")))
      << "one open, one report";

  // A failure is not remembered: this load opens the file afresh, and so produces its own report
  // with the same text.
  EXPECT_EQ(manager().LoadAsset<engine::TextAsset>(broken, "greeting"), nullptr);
  EXPECT_THAT(TakeHostErrors(), ElementsAre(errors[0])) << "a later load tries again, and says so again";
  EXPECT_FALSE(ResourceManager::HasAssetBundle(broken));

  // A load made while an open is under way finishes it, and shares its report.
  manager().LoadAssetAsync<engine::TextAsset>(broken, "greeting", count);
  // The synchronous load cannot wait for later frames, so it completes the pending open itself.
  // The asynchronous callback still comes afterwards and takes the count from 2 to 3, while the
  // host sees one error for both.
  EXPECT_EQ(manager().LoadAsset<engine::TextAsset>(broken, "greeting"), nullptr);
  ASSERT_TRUE(FramesUntil([&] { return called == 3; }));
  EXPECT_THAT(TakeHostErrors(), ElementsAre(errors[0]));
}

TEST_F(BundleCacheTest, NothingLoadsBeforeAManagerExists) {
  // This manager is a plain object, made without instance(). Loading through it raises an error
  // instead of quietly returning null.
  EXPECT_THROW(ResourceManager().LoadAsset<engine::TextAsset>(File("a"), "greeting"), std::logic_error);
}

TEST_F(BundleCacheTest, ClearClosesBundlesAndTheNextLoadOpensAgain) {
  auto kept = manager().LoadAsset<engine::TextAsset>(File("a"), "greeting");
  auto first = ResourceManager::GetAssetBundleFromCache(File("a"));
  // With false the bundle is closed but assets already loaded from it are kept, so the text held
  // in kept can still be read afterwards.
  ResourceManager::Clear(false);
  EXPECT_TRUE(first->gone());
  EXPECT_FALSE(ResourceManager::HasAssetBundle(File("a")));
  EXPECT_EQ(TextOf(kept), "from a") << "assets taken stay";
  EXPECT_EQ(TextOf(manager().LoadAsset<engine::TextAsset>(File("a"), "greeting")), "from a");
  // Holding first keeps the old bundle object alive, so the new one cannot land on the same
  // address and the comparison is meaningful.
  EXPECT_NE(ResourceManager::GetAssetBundleFromCache(File("a")), first) << "opened again";
}

TEST_F(BundleCacheTest, TwoAsyncLoadsOfANewBundleOpenItOnce) {
  std::vector<std::string> got;
  auto keep = [&](std::shared_ptr<engine::TextAsset> asset) { got.push_back(TextOf(asset)); };
  manager().LoadAssetAsync<engine::TextAsset>(File("a"), "greeting", keep);
  manager().LoadAssetAsync<engine::TextAsset>(File("a"), "greeting", keep);
  // A request for another type joins the same open. It fails on its own when the asset is looked
  // up, without disturbing the two text loads.
  manager().LoadAssetAsync<engine::Texture>(File("a"), "greeting", [&](std::shared_ptr<engine::Texture> t) {
    got.push_back(t ? "texture" : "(none)");  // another type: called back with none
  });
  // The file counts as loading as soon as the request is made, before any frame has run.
  EXPECT_TRUE(ResourceManager::IsLoading(File("a")));
  ASSERT_TRUE(FramesUntil([&] { return got.size() == 3; }));
  // The test accepts the three callbacks in any order, so it does not depend on which waiting load
  // is served first.
  EXPECT_THAT(got, testing::UnorderedElementsAre("from a", "from a", "(none)"));
  EXPECT_FALSE(ResourceManager::IsLoading(File("a")));
  EXPECT_TRUE(ResourceManager::HasAssetBundle(File("a")));
  EXPECT_EQ(engine::OpenBundles().size(), 1u) << "one open for all three";
}

TEST_F(BundleCacheTest, ASyncLoadDuringAnAsyncOpenUsesTheOneBundle) {
  std::shared_ptr<engine::TextAsset> later;
  manager().LoadAssetAsync<engine::TextAsset>(File("a"), "greeting", [&](auto asset) { later = asset; });
  // The open begun one line earlier has not finished. This call completes it rather than opening
  // the file again, and the callback later receives the very same asset object.
  auto now = manager().LoadAsset<engine::TextAsset>(File("a"), "greeting");
  EXPECT_EQ(TextOf(now), "from a");
  ASSERT_TRUE(FramesUntil([&] { return later != nullptr; }));
  EXPECT_EQ(later, now);
  EXPECT_EQ(engine::OpenBundles().size(), 1u);
}

TEST_F(BundleCacheTest, AnOpenLandingAfterAClearServesItsLoadsAndIsNotCached) {
  std::shared_ptr<engine::TextAsset> got;
  manager().LoadAssetAsync<engine::TextAsset>(File("a"), "greeting", [&](auto asset) { got = asset; });
  // The clear comes between the request and the end of its open. The waiting load must still get
  // its text, but the bundle must not slip back into a cache that was just emptied.
  ResourceManager::Clear(false);
  ASSERT_TRUE(FramesUntil([&] { return got != nullptr; }));
  EXPECT_EQ(TextOf(got), "from a");
  EXPECT_FALSE(ResourceManager::HasAssetBundle(File("a")));
  // With no cache entry to own it, the bundle has to be closed after its last waiting load, or it
  // would stay open with nothing to find it by.
  EXPECT_TRUE(engine::OpenBundles().empty()) << "closed once its loads were served";
}

TEST_F(BundleCacheTest, AStoppedLoadLeavesItsOpenToFinishIntoTheCache) {
  bool called = false;
  manager().LoadAssetAsync<engine::TextAsset>(File("a"), "greeting", [&](auto) { called = true; });
  ASSERT_TRUE(ResourceManager::IsLoading(File("a")));
  // Stopping the routines ends the waiting load and drops its callback, but the open is not tied
  // to that load. If it were, the file would stay marked as loading and the next request would
  // wait on an open that no longer runs.
  manager().StopAllRoutines();
  std::shared_ptr<engine::TextAsset> got;
  manager().LoadAssetAsync<engine::TextAsset>(File("a"), "greeting", [&](auto asset) { got = asset; });
  ASSERT_TRUE(FramesUntil([&] { return got != nullptr; }));
  EXPECT_EQ(TextOf(got), "from a") << "a later load does not wait for ever";
  EXPECT_FALSE(called);
  EXPECT_FALSE(ResourceManager::IsLoading(File("a")));
  EXPECT_TRUE(ResourceManager::HasAssetBundle(File("a")));
  // The second load shared the open that outlived the first, so there is one bundle and not two.
  EXPECT_EQ(engine::OpenBundles().size(), 1u);
}

}  // namespace
}  // namespace velnari_test
