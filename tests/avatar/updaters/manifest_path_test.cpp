// The updaters' asset manifest path: UpdateAsset asks the resource facade
// for a load task of the asset manifest library, started over a local
// manifest of real item bundles, and the load's end puts the item on the
// slot.

#include <filesystem>
#include <string>

#include "avatar/updaters/mesh_updaters.h"
#include "avatar/updaters/texture_updaters.h"
#include "avatar/updaters/updater_fixture.h"
#include "engine/assets/bundle.h"
#include "foundation/assets/asset_loader.h"
#include "foundation/resources/character_profile.h"
#include "support/local_assets.h"

namespace velnari_test {
namespace {

namespace fs = std::filesystem;
namespace AM = Velnari::Utils::AssetManagement;
using Velnari::Resources::AssetType;

// Runs UpdateAsset from request to finished slot, for hair meshes and a mouth texture. The fixture
// starts the loader over three local bundles, then each test builds a slot, asks for an ID and
// steps frames until the slot's `updating` flag drops or a load task stops processing. Expected
// meshes and materials are read from the loader's own task for the same ID, so the slot is
// compared with the very instance that was loaded. The loader must be running before the first
// request, which is why the constructor starts it.
constexpr const char* kHair1 = "assets/female/haircut/g_hair_a001";
constexpr const char* kHair2 = "assets/female/haircut/g_hair_a002";
constexpr const char* kMouth = "assets/female/mouth/m_red";

class ManifestPathTest : public UpdaterTest {
 protected:
  // The mouth bundle is built in memory and written below the test's own directory, while the two
  // hair bundles are read from the store directory. The bytes are copied into a string because
  // that is what the file writer is given here.
  ManifestPathTest() {
    BundleBuilder mouth;
    mouth.AddImage("m_red", SolidPng(2, 2, 220, 40, 40));
    const auto bytes = mouth.Build();
    const fs::path store = VELNARI_TEST_STORE_DIR;
    StartLoaderOver(dir() / "persistent",
                    {{kHair1, store / "android/female/hair/g_hair_a001"},
                     {kHair2, store / "android/female/hair/g_hair_a002"},
                     {kMouth, dir().Write("bundles/m_red", std::string(bytes.begin(), bytes.end()))}});
  }

  /// The skinned renderer of the loaded template's root.
  static const engine::SkinnedMeshRenderer* LoadedRenderer(const std::string& ID) {
    // Asking again for a loaded ID is how the tests reach its instance. A missing task, or an
    // instance that is not a template, gives nullptr, so a caller must have waited for the load
    // first.
    const auto task = AM::AssetLoader::CreateTask(ID);
    auto item = task ? std::dynamic_pointer_cast<engine::Template>(task->instance) : nullptr;
    return item ? item->root().GetComponent<engine::SkinnedMeshRenderer>() : nullptr;
  }
};

TEST_F(ManifestPathTest, AHairLoadPutsTheItemsMeshAndMaterialCopiesOnTheSlot) {
  engine::Object& slotObject = engine::Object::Create("Hair");
  auto& slot = AddSkinned(slotObject, "Velnari/Hair");
  auto& hair = slotObject.AddComponent<Velnari::Characters::HairUpdater>();
  const auto before = slot.mesh;

  EXPECT_FALSE(hair.UpdateAsset(AssetType::haircut, kHair1)) << "the bundle opens over frames";
  EXPECT_TRUE(hair.updating);
  ASSERT_TRUE(FramesUntil([&] { return !hair.updating; }));
  const engine::SkinnedMeshRenderer* item = LoadedRenderer(kHair1);
  ASSERT_NE(item, nullptr) << "the load's main asset is the item's template";
  EXPECT_NE(slot.mesh, before);
  // The mesh is shared with the loaded item by pointer; only the materials are copied.
  EXPECT_EQ(slot.mesh, item->mesh);
  ASSERT_EQ(slot.sharedMaterials.size(), item->sharedMaterials.size());
  EXPECT_NE(slot.sharedMaterials[0], item->sharedMaterials[0]) << "copies: a colour must not reach the bundle";
  EXPECT_EQ(slot.sharedMaterials[0]->GetFloat("_Outline"), 0);
  ASSERT_NE(hair.currentTask, nullptr);
  EXPECT_EQ(hair.currentTask->ID, kHair1);

  // Loaded already: on the slot at once.
  EXPECT_TRUE(hair.UpdateAsset(AssetType::haircut, kHair1));
  EXPECT_FALSE(hair.updating);
}

TEST_F(ManifestPathTest, TheAssetAskedForLastStaysWhenAnEarlierOneLoadsLater) {
  // The second hair is loaded fully beforehand, so that the later request for it can succeed
  // within the call while the first is still opening.
  const auto cached = AM::AssetLoader::LoadAsset(kHair2);
  ASSERT_TRUE(FramesUntil([&] { return cached->success; }));
  engine::Object& slotObject = engine::Object::Create("Hair");
  auto& slot = AddSkinned(slotObject, "Velnari/Hair");
  auto& hair = slotObject.AddComponent<Velnari::Characters::HairUpdater>();
  // A new item, then at once one loaded before: the first lands last.
  EXPECT_FALSE(hair.UpdateAsset(AssetType::haircut, kHair1));
  EXPECT_TRUE(hair.UpdateAsset(AssetType::haircut, kHair2));
  // The wait is on the task and not on `updating`: a request that succeeds at once leaves that
  // flag down, so the flag would not tell when the first hair has finished.
  const auto first = AM::AssetLoader::CreateTask(kHair1);
  ASSERT_TRUE(FramesUntil([&] { return !first->processing; }));
  // A few more frames give a late completion the chance to reach the slot before the mesh is
  // compared.
  Frames(3);
  EXPECT_EQ(slot.mesh, LoadedRenderer(kHair2)->mesh);
  EXPECT_EQ(hair.currentTask->ID, kHair2);
}

TEST_F(ManifestPathTest, ATextureLoadTakesTheColourTheProfileHolds) {
  // The profile stores colour channels as 0 to 255 and the material holds fractions: 51 / 255 =
  // 0.2, 102 / 255 = 0.4 and 153 / 255 = 0.6. The entry names the same asset ID that is requested
  // below.
  Velnari::Resources::CharacterProfile::LoadFromJson(
      R"({"sex": 0, "lastUpdateTime": 5, "selectedFeatures": [)"
      R"({"part": 8, "assetID": "assets/female/mouth/m_red", "color": {"r": 51, "g": 102, "b": 153, "a": 255}}]})");
  engine::Object& slotObject = engine::Object::Create("Mouth");
  AddSkinned(slotObject, "Velnari/Body");
  auto& mouth = slotObject.AddComponent<Velnari::Characters::MouthUpdater>();
  mouth.part = AssetType::mouth;

  // The result is ignored because the wait below covers both an immediate and a delayed finish.
  mouth.UpdateAsset(AssetType::mouth, kMouth);
  ASSERT_TRUE(FramesUntil([&] { return !mouth.updating; }));
  const std::shared_ptr<engine::Material> material = slotObject.GetComponent<engine::MeshRenderer>()->material();
  ASSERT_NE(mouth.lastTexture(), nullptr);
  EXPECT_EQ(material->GetTexture("_MainTex"), mouth.lastTexture());
  EXPECT_EQ(mouth.lastTexture()->name(), "m_red");
  const glm::vec4 color = material->GetColor("_Color");
  EXPECT_NEAR(color.r, 0.2f, 1e-6);
  EXPECT_NEAR(color.g, 0.4f, 1e-6);
  EXPECT_NEAR(color.b, 0.6f, 1e-6);
}

TEST_F(ManifestPathTest, AnAssetTheLibraryDoesNotListIsRefusedAndLeavesTheSlot) {
  engine::Object& slotObject = engine::Object::Create("Hair");
  auto& slot = AddSkinned(slotObject, "Velnari/Hair");
  auto& hair = slotObject.AddComponent<Velnari::Characters::HairUpdater>();
  const auto before = slot.mesh;
  // False is also what a pending load returns, so the refusal is proved by the unchanged mesh and
  // the logged error instead.
  EXPECT_FALSE(hair.UpdateAsset(AssetType::haircut, "assets/female/haircut/g_hair_zzz"));
  Frames(3);
  EXPECT_EQ(slot.mesh, before);
  EXPECT_THAT(Errors(), testing::Contains("Create load task failed"));
}

}  // namespace
}  // namespace velnari_test
