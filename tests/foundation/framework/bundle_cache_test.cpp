// The bundle cache: one open per file and scene, async loads, and what a
// scene change or a stopped load leaves behind.

#include <fstream>

#include <gmock/gmock.h>

#include "engine/assets/asset.h"
#include "engine/assets/texture.h"
#include "engine/assets/bundle.h"
#include "engine/assets/bundle_open.h"
#include "foundation/framework/bundle_cache.h"
#include "support/bundle_builder.h"
#include "support/engine_fixture.h"

namespace velnari_test {
namespace {

using Velnari::DIradi::ResourceManager;

/// A bundle holding one text asset.
void WriteTextBundle(const std::filesystem::path& file, const std::string& name, const std::string& text) {
  BundleBuilder builder;
  builder.json()["scenes"][0]["extras"]["texts"][name] = text;
  const auto bytes = builder.Build();
  std::filesystem::create_directories(file.parent_path());
  std::ofstream(file, std::ios::binary).write(reinterpret_cast<const char*>(bytes.data()),
                                              static_cast<std::streamsize>(bytes.size()));
}

class BundleCacheTest : public EngineTest {
 protected:
  BundleCacheTest() {
    WriteTextBundle(dir() / "a" / "item", "greeting", "from a");
    WriteTextBundle(dir() / "b" / "item", "greeting", "from b");
  }
  std::string File(const char* folder) const { return (dir() / folder / "item").string(); }
  ResourceManager& manager() { return ResourceManager::instance(); }
  std::string TextOf(const std::shared_ptr<engine::TextAsset>& asset) { return asset ? asset->text : "(none)"; }
};

TEST_F(BundleCacheTest, LoadsNamedAssetsAndKeysFilesByFullPath) {
  EXPECT_EQ(TextOf(manager().LoadAsset<engine::TextAsset>(File("a"), "greeting")), "from a");
  EXPECT_EQ(TextOf(manager().LoadAsset<engine::TextAsset>(File("b"), "greeting")), "from b")
      << "the same file name in another folder is another bundle";
  EXPECT_TRUE(ResourceManager::HasAssetBundle(File("a")));
  EXPECT_EQ(ResourceManager::GetAssetBundleFromCache(File("a")),
            ResourceManager::GetAssetBundleFromCache((dir() / "a" / "." / "item").string()));
  EXPECT_EQ(manager().LoadAsset<engine::Texture>(File("a"), "greeting"), nullptr) << "of another type";
}

TEST_F(BundleCacheTest, EmptyNamesAndMissingFilesGiveNothing) {
  EXPECT_EQ(manager().LoadAsset<engine::TextAsset>("", "greeting"), nullptr);
  EXPECT_EQ(manager().LoadAsset<engine::TextAsset>(File("a"), ""), nullptr);
  EXPECT_FALSE(ResourceManager::HasAssetBundle(File("a"))) << "an empty asset name opens nothing";
  EXPECT_EQ(manager().LoadAsset<engine::TextAsset>(File("missing"), "greeting"), nullptr);
  EXPECT_THAT(engine().console().lines().back(), testing::HasSubstr("Load AssetBundle error"));
}

TEST_F(BundleCacheTest, NothingLoadsBeforeAManagerExists) {
  EXPECT_THROW(ResourceManager().LoadAsset<engine::TextAsset>(File("a"), "greeting"), std::logic_error);
}

TEST_F(BundleCacheTest, ClearClosesBundlesAndTheNextLoadOpensAgain) {
  auto kept = manager().LoadAsset<engine::TextAsset>(File("a"), "greeting");
  auto first = ResourceManager::GetAssetBundleFromCache(File("a"));
  ResourceManager::Clear(false);
  EXPECT_TRUE(first->gone());
  EXPECT_FALSE(ResourceManager::HasAssetBundle(File("a")));
  EXPECT_EQ(TextOf(kept), "from a") << "assets taken stay";
  EXPECT_EQ(TextOf(manager().LoadAsset<engine::TextAsset>(File("a"), "greeting")), "from a");
  EXPECT_NE(ResourceManager::GetAssetBundleFromCache(File("a")), first) << "opened again";
}

TEST_F(BundleCacheTest, TwoAsyncLoadsOfANewBundleOpenItOnce) {
  std::vector<std::string> got;
  auto keep = [&](std::shared_ptr<engine::TextAsset> asset) { got.push_back(TextOf(asset)); };
  manager().LoadAssetAsync<engine::TextAsset>(File("a"), "greeting", keep);
  manager().LoadAssetAsync<engine::TextAsset>(File("a"), "greeting", keep);
  manager().LoadAssetAsync<engine::Texture>(File("a"), "greeting", [&](std::shared_ptr<engine::Texture> t) {
    got.push_back(t ? "texture" : "(none)");  // another type: called back with none
  });
  EXPECT_TRUE(ResourceManager::IsLoading(File("a")));
  ASSERT_TRUE(FramesUntil([&] { return got.size() == 3; }));
  EXPECT_THAT(got, testing::UnorderedElementsAre("from a", "from a", "(none)"));
  EXPECT_FALSE(ResourceManager::IsLoading(File("a")));
  EXPECT_TRUE(ResourceManager::HasAssetBundle(File("a")));
  EXPECT_EQ(engine::OpenBundles().size(), 1u) << "one open for all three";
}

TEST_F(BundleCacheTest, ASyncLoadDuringAnAsyncOpenUsesTheOneBundle) {
  std::shared_ptr<engine::TextAsset> later;
  manager().LoadAssetAsync<engine::TextAsset>(File("a"), "greeting", [&](auto asset) { later = asset; });
  auto now = manager().LoadAsset<engine::TextAsset>(File("a"), "greeting");
  EXPECT_EQ(TextOf(now), "from a");
  ASSERT_TRUE(FramesUntil([&] { return later != nullptr; }));
  EXPECT_EQ(later, now);
  EXPECT_EQ(engine::OpenBundles().size(), 1u);
}

TEST_F(BundleCacheTest, AnOpenLandingAfterAClearServesItsLoadsAndIsNotCached) {
  std::shared_ptr<engine::TextAsset> got;
  manager().LoadAssetAsync<engine::TextAsset>(File("a"), "greeting", [&](auto asset) { got = asset; });
  ResourceManager::Clear(false);
  ASSERT_TRUE(FramesUntil([&] { return got != nullptr; }));
  EXPECT_EQ(TextOf(got), "from a");
  EXPECT_FALSE(ResourceManager::HasAssetBundle(File("a")));
  EXPECT_TRUE(engine::OpenBundles().empty()) << "closed once its loads were served";
}

TEST_F(BundleCacheTest, AStoppedLoadReleasesItsFile) {
  bool called = false;
  manager().LoadAssetAsync<engine::TextAsset>(File("a"), "greeting", [&](auto) { called = true; });
  ASSERT_TRUE(ResourceManager::IsLoading(File("a")));
  manager().StopAllRoutines();
  EXPECT_FALSE(ResourceManager::IsLoading(File("a")));
  std::shared_ptr<engine::TextAsset> got;
  manager().LoadAssetAsync<engine::TextAsset>(File("a"), "greeting", [&](auto asset) { got = asset; });
  ASSERT_TRUE(FramesUntil([&] { return got != nullptr; }));
  EXPECT_EQ(TextOf(got), "from a") << "a later load does not wait for ever";
  EXPECT_FALSE(called);
}

}  // namespace
}  // namespace velnari_test
