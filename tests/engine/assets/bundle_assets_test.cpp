/*
 * Opens a sample bundle, from memory or from a file, and checks what it hands out and how long
 * that lives. A bundle keeps the assets it has loaded and gives the same object to each caller, so
 * the tests compare pointers for identity and use weak pointers to see when an asset is freed.
 * Closing and sweeping both let go of what nobody else holds; after a sweep the bundle can build
 * an asset again, after closing it refuses to load.
 */
#include <gmock/gmock.h>

#include "engine/assets/asset_caches.h"
#include "engine/assets/bundle.h"
#include "engine/assets/mesh.h"
#include "engine/core/instantiate.h"
#include "engine/core/object.h"
#include "support/engine_fixture.h"
#include "support/sample_bundle.h"

namespace velnari_test {
namespace {

using testing::HasSubstr;

class BundleAssets : public EngineTest {
 protected:
  // Runs before each test body, so the sample types are registered before a bundle is opened.
  BundleAssets() { RegisterSampleTypes(engine().registry()); }
};

TEST_F(BundleAssets, NamedAssetsLoadByNameAndType) {
  auto bundle = engine::OpenBundle(SampleBundle().Build(), "items");

  auto icon = bundle->Load<engine::Texture>("Icon");
  ASSERT_TRUE(icon);
  EXPECT_EQ(icon->width(), 4);
  EXPECT_EQ(icon->pixels()[0], 255);  // red
  auto sprite = bundle->Load<engine::Sprite>("Icon");  // the same name, another kind
  ASSERT_TRUE(sprite);
  // The very object loaded above, not an equal copy; the outfit's icon and prefab are held to the
  // same rule.
  EXPECT_EQ(sprite->texture, icon);
  EXPECT_EQ(sprite->rect, glm::vec4(0, 0, 4, 4));
  EXPECT_EQ(sprite->pivot, glm::vec2(0.5f, 0));

  auto greeting = bundle->Load<engine::TextAsset>("Greeting");
  ASSERT_TRUE(greeting);
  EXPECT_EQ(greeting->text, "Hello there");

  auto hat = bundle->Load<Outfit>("Hat");
  ASSERT_TRUE(hat);
  EXPECT_EQ(hat->slot, 3);
  EXPECT_EQ(hat->kind, "hat");
  EXPECT_EQ(hat->prefab, bundle->Load<engine::Template>("Prop"));
  EXPECT_EQ(hat->icon, icon);
  // Asking for a base type finds the same object, as does asking with a type known only at run
  // time.
  EXPECT_EQ(bundle->Load<engine::DataAsset>("Hat"), hat);
  EXPECT_EQ(bundle->LoadAsset("Hat", typeid(Outfit)), hat);

  // A name of another kind, or none at all, gives nothing.
  EXPECT_FALSE(bundle->Load<engine::Texture>("Greeting"));
  EXPECT_FALSE(bundle->Load<engine::Mesh>("Nothing"));
  EXPECT_TRUE(bundle->Contains("Wave"));
  EXPECT_THAT(bundle->AssetNames(), testing::IsSupersetOf({"Icon", "Skin", "Body", "Wave", "Avatar", "Prop",
                                                           "Greeting", "Hat", "main"}));
}

TEST_F(BundleAssets, ClosingKeepsTakenAssetsAndInstancesWorking) {
  for (bool unload : {false, true}) {
    SCOPED_TRACE(unload ? "unloading" : "keeping");
    auto bundle = engine::OpenBundle(SampleBundle().Build(), "items");
    auto avatar = bundle->Load<engine::Template>("Avatar");
    engine::Object& copy = engine::Instantiate(avatar->root());
    // The shared pointer returned here dies at the end of the statement, which leaves the bundle
    // as the text's only holder.
    std::weak_ptr<engine::Asset> greeting = bundle->Load<engine::TextAsset>("Greeting");
    // Counts only this round's bundle, because the round before closed its own.
    EXPECT_EQ(engine::OpenBundles().size(), 1u);

    bundle->Close(unload);
    EXPECT_TRUE(bundle->gone());
    EXPECT_TRUE(engine::OpenBundles().empty());
    EXPECT_THROW(bundle->Load<engine::Template>("Avatar"), engine::BundleError);
    // Only the bundle held the text: unloading frees it now, a sweep later.
    EXPECT_EQ(greeting.expired(), unload);
    engine::ReleaseUnusedAssets();
    EXPECT_TRUE(greeting.expired());

    // The copy still needs its mesh after the bundle is closed, in the unloading round too.
    auto* body = copy.Find("Body")->GetComponent<engine::SkinnedMeshRenderer>();
    ASSERT_TRUE(body->mesh);
    EXPECT_EQ(body->mesh->boneNames.size(), 2u);
    EXPECT_EQ(avatar->root().name(), "Avatar");
    engine::DestroyImmediate(copy);
  }
}

TEST_F(BundleAssets, SweepReleasesWhatOnlyCachesHoldAndRebuildsOnDemand) {
  auto bundle = engine::OpenBundle(SampleBundle().Build(), "items");
  auto held = bundle->Load<engine::Mesh>("Body");
  std::weak_ptr<engine::Texture> icon = bundle->Load<engine::Texture>("Icon");
  std::weak_ptr<engine::Template> avatar = bundle->Load<engine::Template>("Avatar");

  std::shared_ptr<engine::Asset> in_other_cache = bundle->Load<engine::TextAsset>("Greeting");
  const int cache = engine::AddAssetCache([&] {
    // Two owners are this cache and the bundle. A third means somebody uses the asset, so nothing
    // is released. The empty check lets the sweep call this again after the reset.
    if (!in_other_cache || in_other_cache.use_count() > 2) return std::size_t{0};  // more than the bundle and this cache
    in_other_cache.reset();
    return std::size_t{1};
  });
  EXPECT_GT(engine::ReleaseUnusedAssets(), 0u);
  // The callback refers to a local variable of this test, so it must be gone before the test
  // returns.
  engine::RemoveAssetCache(cache);

  EXPECT_TRUE(avatar.expired());      // only the bundle held it
  EXPECT_TRUE(icon.expired());        // held by a material that only the bundle held
  EXPECT_FALSE(in_other_cache);       // the other cache let go too
  EXPECT_EQ(bundle->Load<engine::Mesh>("Body"), held);  // still in use: kept

  auto again = bundle->Load<engine::Texture>("Icon");  // built again from the bundle's data
  ASSERT_TRUE(again);
  EXPECT_EQ(again->width(), 4);
  auto rebuilt = bundle->Load<engine::Template>("Avatar");
  ASSERT_TRUE(rebuilt);
  // The rebuilt template takes up the mesh that survived the sweep; a second copy of it would fail
  // here.
  EXPECT_EQ(rebuilt->root().Find("Body")->GetComponent<engine::SkinnedMeshRenderer>()->mesh, held);
}

TEST_F(BundleAssets, FileIsRecognisedByItsHeaderNotItsName) {
  const auto bytes = SampleBundle().Build();
  // Built from a range and not from a C string, so zero bytes in the bundle do not cut it short.
  const auto item = dir().Write("g_hair_a000", std::string(bytes.begin(), bytes.end()));
  const auto picture = dir().Write("looks_like.glb", "\x89PNG\r\n\x1a\n not a bundle");
  auto bundle = engine::OpenBundle(item);
  EXPECT_EQ(bundle->name(), "g_hair_a000");
  EXPECT_TRUE(bundle->Load<engine::Template>("Avatar"));
  EXPECT_EQ(engine::OpenBundle(item), bundle);  // an open bundle is not opened twice
  // Caught by hand because the message is checked too: it has to name the file and say what is
  // wrong with it.
  try {
    engine::OpenBundle(picture);
    ADD_FAILURE() << "a PNG opened as a bundle";
  } catch (const engine::BundleError& e) {
    EXPECT_THAT(e.what(), HasSubstr("looks_like.glb: is not a glTF binary"));
  }
  EXPECT_THROW(engine::OpenBundle(dir() / "missing"), engine::BundleError);
}

}  // namespace
}  // namespace velnari_test
