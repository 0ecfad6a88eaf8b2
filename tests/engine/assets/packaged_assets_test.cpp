#include <gmock/gmock.h>

#include "engine/assets/packaged_assets.h"
#include "engine/core/engine.h"
#include "engine/core/object.h"
#include "engine/core/scene_file.h"
#include "engine/render/renderer_components.h"
#include "support/engine_fixture.h"
#include "support/sample_bundle.h"

namespace velnari_test {
namespace {

class PackagedAssets : public EngineTest {
 protected:
  PackagedAssets() {
    RegisterSampleTypes(engine().registry());
    engine().SetSceneAssetResolver(engine::LoadPackagedAsset);
    const auto bytes = SampleBundle().Build();
    dir().Write("packaged/avatars/sample", std::string(bytes.begin(), bytes.end()));
  }
  /// Reads a scene whose one Rig's clip is `reference`.
  std::vector<std::unique_ptr<engine::Object>> Read(const engine::Json& reference) {
    engine::Json objects = {{{"name", "Stage"}, {"components", {{{"type", "Rig"}, {"wave", reference}}}}}};
    return engine::ReadObjectTrees(objects, "stage.json", engine().registry());
  }
};

/// A bundle that gives the name "Hair" to a template, a mesh and a material,
/// as an item bundle of the kit does.
std::vector<std::uint8_t> HairBundle() {
  BundleBuilder b;
  const int mesh = b.AddTriangleMesh({0, 0, 0, 1, 0, 0, 0, 1, 0}, {0, 1, 2}, "Hair");
  b.json()["meshes"][mesh]["primitives"][0]["material"] = b.Add("materials", {{"name", "Hair"}});
  b.AddRoot(b.AddNode({{"name", "Hair"}, {"mesh", mesh}}));
  b.json()["scenes"][0]["extras"] = engine::Json::object();  // made for the engine: each root a template
  return b.Build();
}

TEST_F(PackagedAssets, AReferenceTakesTheKindItsFieldHoldsOrTheKindItNames) {
  const auto bytes = HairBundle();
  dir().Write("packaged/items/hair", std::string(bytes.begin(), bytes.end()));
  auto hair = [](const char* kind) {
    engine::Json reference = {{"bundle", "items/hair"}, {"asset", "Hair"}};
    if (kind) reference["kind"] = kind;
    return reference;
  };
  auto read = [&](const engine::Json& mesh, const engine::Json& material) {
    engine::Json objects = {{{"name", "Stage"},
                             {"components", {{{"type", "MeshRenderer"}, {"mesh", mesh}, {"materials", {material}}}}}}};
    return engine::ReadObjectTrees(objects, "stage.json", engine().registry());
  };
  for (const char* kind : {static_cast<const char*>(nullptr), "mesh"}) {
    auto stage = read(hair(kind), hair(kind ? "material" : nullptr));
    const auto* renderer = stage[0]->GetComponent<engine::MeshRenderer>();
    ASSERT_TRUE(renderer->mesh) << (kind ? kind : "no kind");
    EXPECT_EQ(renderer->mesh->name(), "Hair");
    ASSERT_EQ(renderer->sharedMaterials.size(), 1u);
    EXPECT_TRUE(renderer->sharedMaterials[0]);
  }

  const struct { engine::Json mesh; const char* message; } refused[] = {
      {hair("template"), "stage.json, object \"Stage\": field \"mesh\": the asset \"Hair\" is of another kind"},
      {hair("hat"), "stage.json, object \"Stage\": field \"mesh\": unknown asset kind \"hat\"; a kind is one of texture, sprite"},
      {hair("clip"), "the bundle \"items/hair\" has no clip \"Hair\""},
      {{{"bundle", "items/hair"}, {"asset", "Hair"}, {"kind", 3}}, "with \"kind\": kind if need be"},
      {{{"bundle", "items/hair"}, {"asset", "Hair"}, {"sort", "mesh"}}, "with \"kind\": kind if need be"},
  };
  for (const auto& c : refused) {
    try {
      read(c.mesh, nullptr);
      ADD_FAILURE() << "read " << c.mesh.dump();
    } catch (const engine::SceneError& e) {
      EXPECT_THAT(e.what(), testing::HasSubstr(c.message));
    }
  }
}

TEST_F(PackagedAssets, SceneNamesAnAssetOfAPackagedBundle) {
  auto first = Read({{"bundle", "avatars/sample"}, {"asset", "Wave"}});
  auto second = Read({{"bundle", "avatars/sample"}, {"asset", "Wave"}});
  Rig* rig = first[0]->GetComponent<Rig>();
  ASSERT_TRUE(rig->wave);
  EXPECT_EQ(rig->wave->name(), "Wave");
  EXPECT_EQ(second[0]->GetComponent<Rig>()->wave, rig->wave) << "the bundle is opened once";
}

TEST_F(PackagedAssets, RefusesPathsOutsideThePackagedDataAndMissingAssets) {
  dir().Write("outside", "x");
  const engine::Json refused[] = {
      {{"bundle", "../outside"}, {"asset", "Wave"}},
      {{"bundle", (dir() / "packaged/avatars/sample").string()}, {"asset", "Wave"}},  // absolute
      {{"bundle", "avatars/sample"}, {"asset", "Nothing"}},
      {{"bundle", "avatars/none"}, {"asset", "Wave"}},
      {{"clip", "Wave"}},
  };
  for (const auto& reference : refused) EXPECT_THROW(Read(reference), engine::SceneError) << reference.dump();
}

}  // namespace
}  // namespace velnari_test
