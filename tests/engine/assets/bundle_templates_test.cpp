/*
 * Checks what templates, materials and clips hold once a glTF bundle is loaded, and that
 * instantiating a template yields copies whose references stay inside the copy. A test builds its
 * file in memory with BundleBuilder, opens it through the fixture's Open, then loads assets by
 * name and compares them with what the builder was given. Some tests read the template directly
 * through root(), others instantiate it first. The fixture's constructor registers the sample
 * component types before any bundle is opened, so that component entries such as "Rig" can be
 * resolved.
 */
#include <gmock/gmock.h>

#include "engine/assets/bundle.h"
#include "engine/assets/mesh.h"
#include "engine/core/instantiate.h"
#include "engine/core/object.h"
#include "support/engine_fixture.h"
#include "support/sample_bundle.h"

namespace velnari_test {
namespace {

using engine::Object;
using testing::ElementsAre;

class BundleTemplates : public EngineTest {
 protected:
  BundleTemplates() { RegisterSampleTypes(engine().registry()); }
  // A file without extras names its one template after `source`, so a test can pass its own. An
  // engine::BundleError raised while opening passes through to the caller.
  std::shared_ptr<engine::Bundle> Open(const BundleBuilder& b, const std::string& source = "avatar") {
    return engine::OpenBundle(b.Build(), source);
  }
};

TEST_F(BundleTemplates, EachCopyPointsAtItsOwnChildren) {
  auto bundle = Open(SampleBundle());
  auto avatar = bundle->Load<engine::Template>("Avatar");
  ASSERT_TRUE(avatar);
  Object& first = engine::Instantiate(avatar->root());
  Object& second = engine::Instantiate(avatar->root());
  // Only the root's name gains the suffix; children keep theirs, which the Find paths below rely
  // on.
  EXPECT_EQ(first.name(), "Avatar (copy)");

  for (Object* copy : {&first, &second}) {
    SCOPED_TRACE(copy == &first ? "first copy" : "second copy");
    Rig* rig = copy->GetComponent<Rig>();
    ASSERT_TRUE(rig);
    // Find runs on the copy, so a reference still aimed at the template's child, or at the other
    // copy's, fails here.
    EXPECT_EQ(rig->hand.get(), copy->Find("Hips/Hand"));
    EXPECT_EQ(rig->body.get(), copy->Find("Body")->GetComponent<engine::SkinnedMeshRenderer>());
    EXPECT_EQ(rig->camera.get(), copy->Find("Cam")->GetComponent<engine::Camera>());
    ASSERT_EQ(rig->points.size(), 2u);
    EXPECT_EQ(rig->points[0].get(), copy->Find("Hips"));
    // The second entry points at nothing yet keeps its place, which is why the size above is 2 and
    // not 1.
    EXPECT_FALSE(rig->points[1]);
    EXPECT_EQ(rig->label, "hello");

    auto* body = copy->Find("Body")->GetComponent<engine::SkinnedMeshRenderer>();
    // Bones stand in the same order as the mesh's boneNames: Hips, then Hand.
    ASSERT_EQ(body->bones.size(), 2u);
    EXPECT_EQ(body->bones[0].get(), copy->Find("Hips"));
    EXPECT_EQ(body->bones[1].get(), copy->Find("Hips/Hand"));
    EXPECT_EQ(body->rootBone.get(), copy->Find("Hips"));

    auto* animation = copy->GetComponent<engine::Animation>();
    ASSERT_TRUE(animation);
    ASSERT_TRUE(animation->clip);
    EXPECT_EQ(animation->clip->name(), "Wave");
    EXPECT_EQ(rig->wave, animation->clip);  // assets are shared, never copied
  }
  // The loop compares each copy only with itself; this rules out that both share one child.
  EXPECT_NE(first.GetComponent<Rig>()->hand.get(), second.GetComponent<Rig>()->hand.get());
  EXPECT_EQ(first.Find("Body")->GetComponent<engine::SkinnedMeshRenderer>()->mesh,
            second.Find("Body")->GetComponent<engine::SkinnedMeshRenderer>()->mesh);
}

TEST_F(BundleTemplates, RenderersCameraAndClipComeFromGltf) {
  auto bundle = Open(SampleBundle());
  auto avatar = bundle->Load<engine::Template>("main");  // a reference names the same template
  ASSERT_TRUE(avatar);
  EXPECT_EQ(avatar, bundle->Load<engine::Template>("Avatar"));
  Object& root = avatar->root();

  auto* body = root.Find("Body")->GetComponent<engine::SkinnedMeshRenderer>();
  ASSERT_TRUE(body && body->mesh);
  EXPECT_THAT(body->mesh->boneNames, ElementsAre("Hips", "Hand"));
  ASSERT_EQ(body->mesh->blendShapes.size(), 1u);
  EXPECT_EQ(body->mesh->blendShapes[0].name, "Smile");
  ASSERT_EQ(body->sharedMaterials.size(), 1u);
  EXPECT_EQ(body->sharedMaterials[0]->shaderName, "Velnari/Body");
  EXPECT_FLOAT_EQ(body->sharedMaterials[0]->GetFloat("_Outline"), 0.004f);
  EXPECT_EQ(body->sharedMaterials[0]->GetTexture("_MainTex"), bundle->Load<engine::Texture>("Icon"));

  auto* camera = root.Find("Cam")->GetComponent<engine::Camera>();
  ASSERT_TRUE(camera);
  // The engine keeps degrees where glTF has radians: 0.8 * 180 / pi is about 45.837, within the
  // 0.01 allowed.
  EXPECT_NEAR(camera->fieldOfView, 45.84f, 0.01f);  // 0.8 radians
  EXPECT_FLOAT_EQ(camera->nearClipPlane, 0.1f);
  EXPECT_FLOAT_EQ(camera->farClipPlane, 50.0f);

  auto clip = bundle->Load<engine::AnimationClip>("Wave");
  ASSERT_TRUE(clip);
  ASSERT_EQ(clip->curves.size(), 1u);
  // The path starts below the animated root and leaves out its name, so the clip still fits a copy
  // whose root is called "Avatar (copy)".
  EXPECT_EQ(clip->curves[0].path, "Hips/Hand");
  EXPECT_EQ(clip->curves[0].property, engine::CurveProperty::kRotation);
  EXPECT_FLOAT_EQ(clip->length, 1.0f);

  auto prop = bundle->Load<engine::Template>("Prop");
  ASSERT_TRUE(prop);
  EXPECT_EQ(prop->root().layer(), 5);
  EXPECT_FALSE(prop->root().GetComponent<engine::Animation>());  // nothing of it is animated
}

TEST_F(BundleTemplates, ReferenceCanPickOneOfTwoComponentsOfAType) {
  using N = SampleNodes;
  // Appends a second Rig behind the sample's own, so the first stays at index 0 and the new one is
  // index 1, then gives the first its `partner` reference.
  auto with_partner = [](engine::Json partner) {
    BundleBuilder b = SampleBundle();
    engine::Json& components = b.json()["nodes"][N::kAvatar]["extras"]["components"];
    components.push_back({{"type", "Rig"}, {"label", "second"}});
    components[0]["partner"] = std::move(partner);
    return b;
  };
  auto bundle = Open(with_partner({{"node", N::kAvatar}, {"component", 1}}));
  Object& copy = engine::Instantiate(bundle->Load<engine::Template>("Avatar")->root());
  const auto rigs = copy.GetComponents<Rig>();
  ASSERT_EQ(rigs.size(), 2u);
  EXPECT_EQ(rigs[0]->partner.get(), rigs[1]);  // the copy's own second rig
  EXPECT_EQ(rigs[1]->label, "second");

  // The body's only component is its renderer, no Rig; the avatar has no tenth.
  for (auto [node, index] : {std::pair{N::kBody, 0}, std::pair{N::kAvatar, 9}}) {
    SCOPED_TRACE(index);
    // Open itself throws, before any Load: neither a component of the wrong type nor an index past
    // the end turns into a null partner.
    EXPECT_THROW(Open(with_partner({{"node", node}, {"component", index}})), engine::BundleError);
  }
}

TEST_F(BundleTemplates, PlainFileIsOneTemplateNamedLikeTheFile) {
  BundleBuilder b;  // as an exporter writes it: no extras anywhere
  const int mesh = b.AddTriangleMesh({0, 0, 0, 1, 0, 0, 0, 1, 0}, {0, 1, 2}, "Tri");
  b.AddNode({{"name", "Left"}, {"mesh", mesh}});
  b.AddNode({{"name", "Right"}, {"translation", {1, 0, 0}}});
  b.AddRoot(0);
  b.AddRoot(1);
  auto bundle = Open(b, "robot.glb");
  // "Default" appears although no material was added, and "robot" is the source without its
  // extension. The nodes Left and Right do not become assets of their own. ElementsAre checks the
  // order too.
  EXPECT_THAT(bundle->AssetNames(), ElementsAre("Default", "Tri", "robot"));
  auto robot = bundle->Load<engine::Template>("robot");
  ASSERT_TRUE(robot);
  EXPECT_EQ(robot->root().name(), "robot");
  // The scene's two root nodes end up side by side under one new root object.
  ASSERT_EQ(robot->root().childCount(), 2u);
  EXPECT_TRUE(robot->root().Find("Left")->GetComponent<engine::MeshRenderer>());
  EXPECT_EQ(bundle->Load<engine::Material>("Default")->shaderName, "Velnari/Body");
}

TEST_F(BundleTemplates, MaterialWithoutExtrasMapsBaseColour) {
  BundleBuilder b;
  const int image = b.AddImage("Albedo", SolidPng(2, 2, 0, 255, 0));
  // The inner Add returns the sampler's index for the texture to use. Filter 9728 is glTF's
  // nearest and wrap 33071 its clamp to edge, seen below as kPoint and kClamp; setting wrapS alone
  // is enough for the latter.
  b.Add("textures", {{"source", image}, {"sampler", b.Add("samplers", {{"magFilter", 9728}, {"wrapS", 33071}})}});
  b.Add("materials", {{"name", "Glass"}, {"alphaMode", "BLEND"},
                      {"pbrMetallicRoughness", {{"baseColorFactor", {0.5, 0.25, 1, 0.5}}, {"baseColorTexture", {{"index", 0}}}}}});
  b.Add("materials", {{"name", "Plain"}});
  auto bundle = Open(b);
  auto glass = bundle->Load<engine::Material>("Glass");
  ASSERT_TRUE(glass);
  EXPECT_EQ(glass->shaderName, "Velnari/Body");
  EXPECT_EQ(glass->GetColor("_Color"), glm::vec4(0.5f, 0.25f, 1, 0.5f));
  // BLEND puts the material in queue 3000, while "Plain", which sets no alphaMode, stays at -1.
  EXPECT_EQ(glass->renderQueue, 3000);
  auto albedo = bundle->Load<engine::Texture>("Albedo");
  EXPECT_EQ(glass->GetTexture("_MainTex"), albedo);
  EXPECT_EQ(albedo->filter, engine::TextureFilter::kPoint);
  EXPECT_EQ(albedo->wrap, engine::TextureWrap::kClamp);
  EXPECT_EQ(bundle->Load<engine::Material>("Plain")->renderQueue, -1);
}

}  // namespace
}  // namespace velnari_test
