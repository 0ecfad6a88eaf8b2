/*
 * Reads small scenes whose components refer to assets in packaged bundles, and checks what each
 * reference resolves to or how it is refused. The fixtures write bundle files below the "packaged"
 * folder, install the packaged scene assets in the engine and pass JSON to ReadObjectTrees. Plain
 * asset fields, such as a clip or a mesh, are resolved while the scene is read, so their failures
 * surface as a SceneError there. Template links check the form of the reference at that point and
 * open the bundle at the first get(), so later failures go to the console and the report callback
 * instead.
 */
#include <gmock/gmock.h>

#include "engine/assets/bundle.h"
#include "engine/assets/packaged_assets.h"
#include "engine/core/asset_link.h"
#include "engine/core/field_traits.h"
#include "engine/core/instantiate.h"
#include "engine/core/engine.h"
#include "engine/core/object.h"
#include "engine/core/scene_file.h"
#include "engine/render/renderer_components.h"
#include "support/engine_fixture.h"
#include "support/sample_bundle.h"

namespace velnari_test {
namespace {

/// Holds two templates a scene names, as an avatar manager does.
class Stand : public engine::Component {
 public:
  // Each link holds the reference it was read with; get() turns that into a template.
  engine::AssetLink<engine::Template> first, second;
  // These names are the keys that a scene's JSON uses for the two links.
  static void Describe(engine::Describer<Stand>& d) { d.Field("first", &Stand::first).Field("second", &Stand::second); }
};

class PackagedAssets : public EngineTest {
 protected:
  // Types are registered before a test reads a scene, as the reader finds a component by the
  // "type" string in the JSON. The bundle path in a reference is relative to "packaged":
  // "avatars/sample" stands for the file written here.
  PackagedAssets() {
    RegisterSampleTypes(engine().registry());
    engine().registry().Register<Stand>("Stand");
    engine().SetSceneAssets(engine::PackagedSceneAssets());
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

// Three assets share the name "Hair", so the name alone does not decide which one is meant.
// Without a "kind" the type of the field does; with one, the kind named must also fit the field.
TEST_F(PackagedAssets, AReferenceTakesTheKindItsFieldHoldsOrTheKindItNames) {
  const auto bytes = HairBundle();
  dir().Write("packaged/items/hair", std::string(bytes.begin(), bytes.end()));
  // A null kind leaves the key out altogether rather than writing a JSON null.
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
  // The cast gives both elements of the list the type const char*; a bare nullptr would have a
  // type of its own and the list could not be deduced.
  for (const char* kind : {static_cast<const char*>(nullptr), "mesh"}) {
    // The mesh and the material go through the same two forms together: neither names its kind, or
    // each names its own.
    auto stage = read(hair(kind), hair(kind ? "material" : nullptr));
    const auto* renderer = stage[0]->GetComponent<engine::MeshRenderer>();
    ASSERT_TRUE(renderer->mesh) << (kind ? kind : "no kind");
    EXPECT_EQ(renderer->mesh->name(), "Hair");
    ASSERT_EQ(renderer->sharedMaterials.size(), 1u);
    EXPECT_TRUE(renderer->sharedMaterials[0]);
  }

  // In order: an asset that exists but does not fit the field, a kind that does not exist, a known
  // kind with no asset of that name, a kind that is not a string, and a key that is not part of a
  // reference. The last two get the same message, which spells out the accepted form.
  const struct { engine::Json mesh; const char* message; } refused[] = {
      {hair("template"), "stage.json, object \"Stage\": field \"mesh\": the asset \"Hair\" is of another kind"},
      {hair("hat"), "stage.json, object \"Stage\": field \"mesh\": unknown asset kind \"hat\"; a kind is one of texture, sprite"},
      {hair("clip"), "the bundle \"items/hair\" has no clip \"Hair\""},
      {{{"bundle", "items/hair"}, {"asset", "Hair"}, {"kind", 3}}, "with \"kind\": kind if need be"},
      {{{"bundle", "items/hair"}, {"asset", "Hair"}, {"sort", "mesh"}}, "with \"kind\": kind if need be"},
  };
  for (const auto& c : refused) {
    try {
      // The material is a JSON null, which leaves the mesh as the one reference that can be
      // refused.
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
  // Both scenes are still held here, and the clips are compared by pointer: equal names would not
  // show that they share one bundle.
  EXPECT_EQ(second[0]->GetComponent<Rig>()->wave, rig->wave) << "the bundle is opened once";
}

TEST_F(PackagedAssets, RefusesPathsOutsideThePackagedDataAndMissingAssets) {
  // Puts a real file where "../outside" leads from the packaged folder, so the first reference
  // does not merely point at nothing.
  dir().Write("outside", "x");
  // The absolute path leads to a real bundle that does hold "Wave", so it can be refused only for
  // its form. The last entry has neither of the keys a reference needs.
  const engine::Json refused[] = {
      {{"bundle", "../outside"}, {"asset", "Wave"}},
      {{"bundle", (dir() / "packaged/avatars/sample").string()}, {"asset", "Wave"}},  // absolute
      {{"bundle", "avatars/sample"}, {"asset", "Nothing"}},
      {{"bundle", "avatars/none"}, {"asset", "Wave"}},
      {{"clip", "Wave"}},
  };
  for (const auto& reference : refused) EXPECT_THROW(Read(reference), engine::SceneError) << reference.dump();
}

// Template links: read with the scene, opened when first asked for.
class TemplateLinks : public PackagedAssets {
 protected:
  // Runs after the base constructor and replaces the scene assets set there with ones that also
  // collect each report. Files "a" and "b" have the same content, but are told apart by path, so a
  // test can see which of them was opened.
  TemplateLinks() {
    const auto bytes = HairBundle();
    for (const char* name : {"a", "b"}) dir().Write(std::string("packaged/items/") + name, std::string(bytes.begin(), bytes.end()));
    engine::Engine::SceneAssets assets = engine::PackagedSceneAssets();
    assets.report = [this](const std::string& why) { reports.push_back(why); };
    engine().SetSceneAssets(std::move(assets));
  }
  static engine::Json Hair(const char* bundle) { return {{"bundle", std::string("items/") + bundle}, {"asset", "Hair"}}; }
  /// A scene whose one Stand links `first` and `second`.
  std::vector<std::unique_ptr<engine::Object>> ReadStand(const engine::Json& first, const engine::Json& second) {
    engine::Json objects = {{{"name", "Stage"}, {"components", {{{"type", "Stand"}, {"first", first}, {"second", second}}}}}};
    return engine::ReadObjectTrees(objects, "stage.json", engine().registry());
  }
  // Looks a bundle up by its path among those already open, so asking does not disturb what the
  // tests measure.
  bool Open(const char* bundle) const { return engine::FindOpenBundle(dir() / "packaged/items" / bundle) != nullptr; }
  // Counts the console lines that contain the text; each comparison adds 0 or 1.
  std::size_t ErrorsNaming(const std::string& text) {
    std::size_t count = 0;
    for (const auto& line : engine().console().lines()) count += line.find(text) != std::string::npos;
    return count;
  }

  std::vector<std::string> reports;
};

TEST_F(TemplateLinks, ASceneOpensNoTemplateUntilAskedAndThenOnlyThatOne) {
  auto stage = ReadStand(Hair("a"), Hair("b"));
  Stand& stand = *stage[0]->GetComponent<Stand>();
  EXPECT_TRUE(stand.first.linked());
  // Neither open nor on the way to being open: reading the scene must not even start the work.
  for (const char* bundle : {"a", "b"}) {
    EXPECT_FALSE(Open(bundle)) << bundle;
    EXPECT_FALSE(engine::IsOpeningBundle(dir() / "packaged/items" / bundle)) << bundle;
  }
  const std::shared_ptr<engine::Template> hair = stand.first.get();
  ASSERT_TRUE(hair);
  EXPECT_EQ(hair->name(), "Hair");
  EXPECT_TRUE(Open("a"));
  EXPECT_FALSE(Open("b")) << "only the template asked for";
  EXPECT_EQ(stand.first.get(), hair) << "held, not opened again";
  // The second link was never asked for, yet still gives back the JSON it came from, so a scene
  // can be saved without opening its bundles.
  EXPECT_EQ(*stand.second.reference(), Hair("b")) << "saved as it was read";
}

TEST_F(TemplateLinks, AMalformedReferenceFailsTheLoadAndAMissingBundleFailsOnceWhenAskedFor) {
  // What can be judged from the reference alone is refused while the scene is read: a path that
  // climbs out, an unknown kind, a missing "asset". Whether the bundle exists is not among these
  // checks.
  const struct { engine::Json reference; const char* message; } refused[] = {
      {{{"bundle", "../a"}, {"asset", "Hair"}}, "field \"first\": the bundle path \"../a\" leaves the packaged data"},
      {{{"bundle", "items/a"}, {"asset", "Hair"}, {"kind", "hat"}}, "field \"first\": unknown asset kind \"hat\""},
      {{{"bundle", "items/a"}}, "field \"first\": an asset reference must be"},
  };
  for (const auto& c : refused) {
    try {
      ReadStand(c.reference, nullptr);
      ADD_FAILURE() << "read " << c.reference.dump();
    } catch (const engine::SceneError& e) {
      EXPECT_THAT(e.what(), testing::HasSubstr(std::string("stage.json, object \"Stage\": ") + c.message));
    }
  }

  // The reference is well formed, so the scene loads although no such file was written.
  auto stage = ReadStand(Hair("nowhere"), Hair("a"));
  Stand& stand = *stage[0]->GetComponent<Stand>();
  const std::string why = "stage.json, object \"Stage\": field \"first\": nowhere: cannot be read";
  EXPECT_EQ(stand.first.get(), nullptr);
  // Asked a second time on purpose: the link gives null again without a second console line or
  // report.
  EXPECT_EQ(stand.first.get(), nullptr);
  EXPECT_EQ(ErrorsNaming(why), 1u) << "on the console once";
  EXPECT_THAT(reports, testing::ElementsAre(why)) << "and reported once";
  EXPECT_TRUE(stand.second.get()) << "the other link is unharmed";

  // "mesh" is a known kind and the bundle exists, so this too passes the read. That the asset is
  // no template comes out at get(), where the link gives null and reports it.
  auto wrong = ReadStand({{"bundle", "items/a"}, {"asset", "Hair"}, {"kind", "mesh"}}, nullptr);
  EXPECT_EQ(wrong[0]->GetComponent<Stand>()->first.get(), nullptr);
  EXPECT_THAT(reports.back(), testing::HasSubstr("field \"first\": the asset \"Hair\" is of another kind"));
}

TEST_F(TemplateLinks, ALinkOutlivesTheBundlesAScenesChangeCloses) {
  auto stage = ReadStand(Hair("a"), Hair("b"));
  Stand& stand = *stage[0]->GetComponent<Stand>();
  // Opens "a" before the bundles are closed; "b" is left unasked, for the second half of the test.
  const std::shared_ptr<engine::Template> first = stand.first.get();
  engine::CloseAllBundles(/*unloadAllLoadedObjects=*/true);  // as a scene change does
  EXPECT_EQ(stand.first.get(), first) << "what was opened stays held";
  EXPECT_EQ(first->root().name(), "Hair");

  // A copy shares the link: asked after the change, it opens the bundle
  // again, for the original too.
  engine::Object& copy = engine::Instantiate(*stage[0]);
  Stand& copied = *copy.GetComponent<Stand>();
  // Copying the object asks for nothing, so the bundle is still not open.
  EXPECT_FALSE(Open("b"));
  const std::shared_ptr<engine::Template> second = copied.second.get();
  ASSERT_TRUE(second);
  EXPECT_TRUE(Open("b")) << "reopened, not a closed bundle's asset";
  // The original has not been asked until now and gives the very pointer the copy obtained: the
  // two links share one state.
  EXPECT_EQ(stand.second.get(), second);
  EXPECT_TRUE(reports.empty());
}

}  // namespace
}  // namespace velnari_test
