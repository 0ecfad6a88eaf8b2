// The step every older editor path shares: what it loads, when the colour
// follows, and when the editor's `updating` flag is cleared.

#include "avatar/updaters/feature_updater.h"

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <iterator>

#include <gmock/gmock.h>

#include "avatar/updaters/moji_updaters.h"
#include "avatar/updaters/updater_fixture.h"
#include "foundation/framework/bundle_cache.h"
#include "support/bundle_builder.h"

namespace velnari_test {
namespace {

using namespace Velnari::Characters;

const glm::vec4 kPink{1.0f, 0.4f, 0.6f, 1.0f};

/// A slot that records its colours and lets a test run the older path.
class OlderPathSlot : public FeatureUpdater {
 public:
  using FeatureUpdater::RunOlderPath;
  std::vector<glm::vec4> colours;

  bool UpdateColor(const glm::vec4& color) override {
    colours.push_back(color);
    return true;
  }
  void UpdateFeature(std::shared_ptr<engine::Asset>, UpdateComplete) override {}
};

class OlderPathTest : public UpdaterTest {
 protected:
  /// A bundle file holding the texture "pattern".
  std::string WritePatternBundle() { return WriteImageBundle("pattern_a001", "pattern", 0, 255, 0); }
};

TEST_F(OlderPathTest, TheColourFollowsOnlyWhatWasShownAndOnlyAStopKeepsTheUpdateOpen) {
  const std::string file = WritePatternBundle();
  const std::string notFound = "No game object on asset " + file;
  const struct {
    const char* why;
    const char* asset;
    bool asTemplate;  // ask for a template: the bundle holds a texture of that name
    OlderStep step;   // what the path's own step reports
    OlderPath path;
    bool shown;       // the step saw the asset
    bool coloured;
    bool updating;    // afterwards
    std::vector<std::string> errors;
  } cases[] = {
      {"shown", "pattern", false, OlderStep::shown, {}, true, true, false, {}},
      {"stopped by the step", "pattern", false, OlderStep::stopped, {}, true, false, true, {}},
      {"nothing the step could show", "pattern", false, OlderStep::notFound, {}, true, false, false, {notFound}},
      {"no such asset", "missing", false, OlderStep::shown, {}, false, false, false, {notFound}},
      {"an asset of another kind", "pattern", true, OlderStep::shown, {}, false, false, false, {notFound}},
      {"a path of its own text that leaves the flag", "missing", false, OlderStep::shown,
       {.notFound = UpdaterText::kEyelashLegacyNotFound, .endsUpdate = false}, false, false, true,
       {"EyelashUpdater::UpdateTexture load error " + file}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.why);
    const std::size_t errorsBefore = Errors().size();
    auto& slot = engine::Object::Create("Slot").AddComponent<OlderPathSlot>();
    slot.updating = true;
    bool shown = false;
    auto show = [&](std::shared_ptr<engine::Asset> asset) {
      shown = asset != nullptr;
      return c.step;
    };
    if (c.asTemplate)
      slot.RunOlderPath<engine::Template>(file, c.asset, kPink, show, c.path);
    else
      slot.RunOlderPath<engine::Texture>(file, c.asset, kPink, show, c.path);
    EXPECT_EQ(shown, c.shown);
    EXPECT_EQ(slot.colours, c.coloured ? std::vector<glm::vec4>{kPink} : std::vector<glm::vec4>{});
    EXPECT_EQ(slot.updating, c.updating);
    // The path's own lines; a missing asset is also the bundle cache's report.
    std::vector<std::string> own;
    const std::vector<std::string> errors = Errors();
    std::copy_if(errors.begin() + static_cast<long>(errorsBefore), errors.end(), std::back_inserter(own),
                 [](const std::string& line) { return !line.starts_with("ResourceManager::"); });
    EXPECT_EQ(own, c.errors);
  }
}

}  // namespace
}  // namespace velnari_test

namespace velnari_test {
namespace {

// The face-tracked skin colour hands head and eye shape nothing until one
// is stored: they keep their materials' colour, not (0, 0, 0, 0).
TEST_F(UpdaterTest, FaceTrackedSkinColourGivesNoneUntilOneIsStored) {
  engine::Object& skin_object = engine::Object::Create("SkinColor");
  auto& skin = skin_object.AddComponent<Velnari::Characters::MojiSkinColorUpdater>();
  engine::Object& head_object = engine::Object::Create("Head");
  AddSkinned(head_object, "Velnari/Body");
  auto& head = head_object.AddComponent<HeadUpdater>();
  EyeShapeUpdater& eyes = MakeEyeSlot(0);
  const glm::vec4 own(0.9f, 0.8f, 0.7f, 1), pink(1, 0.6f, 0.7f, 1);
  FirstMaterial(*head.mMeshRenderer()).SetColor("_SkinColor", own);
  FirstMaterial(*eyes.mMeshRenderer()).SetColor("_SkinColor", own);
  const SlotFinder slots = [&](FeatureType type) -> FeatureUpdater* {
    return type == FeatureType::skinColor ? &skin : nullptr;
  };

  EXPECT_EQ(skin.GetSkinColor(), glm::vec4(0));
  head.UpdateDescribedColor("", slots);
  eyes.UpdateDescribedColor("", slots);
  EXPECT_EQ(FirstMaterial(*head.mMeshRenderer()).GetColor("_SkinColor"), own);
  EXPECT_EQ(FirstMaterial(*eyes.mMeshRenderer()).GetColor("_SkinColor"), own);

  EXPECT_TRUE(skin.UpdateColor(pink));
  EXPECT_EQ(skin.GetSkinColor(), pink);
  head.UpdateDescribedColor("", slots);
  eyes.UpdateDescribedColor("", slots);
  EXPECT_EQ(FirstMaterial(*head.mMeshRenderer()).GetColor("_SkinColor"), pink);
  EXPECT_EQ(FirstMaterial(*eyes.mMeshRenderer()).GetColor("_SkinColor"), pink);
}

// The colour slots' edges: no renderer, no hair shader, no materials.
TEST_F(UpdaterTest, ColourSlotsWithoutWhatTheyColourSayWhatTheyDid) {
  auto& skin = engine::Object::Create("Skin").AddComponent<SkinColorUpdater>();
  EXPECT_EQ(skin.GetSkinColor(), glm::vec4(1)) << "white without a renderer";

  engine::Object& plain = engine::Object::Create("Hair");
  auto& plain_renderer = AddSkinned(plain, "Velnari/Body");
  auto& plain_hair = plain.AddComponent<HairColorUpdater>();
  const glm::vec4 brown(0.4f, 0.25f, 0.1f, 1);
  EXPECT_TRUE(plain_hair.UpdateColor(brown)) << "a renderer without the hair shader takes no colour";
  EXPECT_FALSE(FirstMaterial(plain_renderer).HasProperty("_MainColor"));

  engine::Object& bare = engine::Object::Create("Bald");
  AddSkinned(bare, "Velnari/Hair3D").sharedMaterials.clear();
  auto& bare_hair = bare.AddComponent<HairColorUpdater>();
  EXPECT_FALSE(bare_hair.UpdateColor(brown));
  ASSERT_FALSE(HostErrors().empty());
  EXPECT_THAT(HostErrors().back(), ::testing::StartsWith("HairColorUpdater::UpdateColor skinMeshRender or skinMeshRender Materials is null"));
}

}  // namespace
}  // namespace velnari_test
