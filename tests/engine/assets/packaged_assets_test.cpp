#include <gmock/gmock.h>

#include "engine/assets/packaged_assets.h"
#include "engine/core/engine.h"
#include "engine/core/object.h"
#include "engine/core/scene_file.h"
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
