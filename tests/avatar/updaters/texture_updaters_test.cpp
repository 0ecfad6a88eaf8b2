// Texture slots: what a worn texture item does to the avatar's materials,
// and how the eye-dependent slots follow an eye-model change.

#include "avatar/updaters/texture_updaters.h"

#include <fstream>
#include <functional>

#include <gmock/gmock.h>

#include "avatar/updaters/mesh_updaters.h"
#include "avatar/updaters/updater_fixture.h"
#include "foundation/framework/bundle_cache.h"
#include "support/bundle_builder.h"

namespace velnari_test {
namespace {

using namespace Velnari::Characters;
using Velnari::Resources::EyeFreckleAsset;
using Velnari::Resources::EyelidAsset;
using Velnari::Resources::EyelinerAsset;
using Velnari::Resources::EyeShadowAsset;
using Velnari::Resources::EyeTattooAsset;
using ::testing::Contains;
using ::testing::ElementsAre;
using ::testing::IsEmpty;

// Puts textures and colours on slots and reads them back from the renderers' materials. Simple
// slots write straight to their own renderer, while lashes and eye make-up write to the current
// eye model through `eyeShapeUpdater` and are told when that model changes. That link has to be
// set before a frame is stepped, because the slots hook themselves up when they start; a further
// frame is stepped after each model change before its result is read. Completions, the error log
// and the host's error log are checked separately, since a request may reach one and not the
// others.
const glm::vec4 kPink{1.0f, 0.4f, 0.6f, 1.0f};
const glm::vec4 kNoColour{0.0f};

using Textures = std::vector<std::shared_ptr<engine::Texture>>;

/// Records the completions of one request.
struct Completions {
  std::vector<bool> seen;
  // The callback keeps a pointer to this object, so the recorder has to outlive every request it
  // is handed to.
  UpdateComplete callback() {
    return [this](bool ok) { seen.push_back(ok); };
  }
};

class TextureSlotTest : public UpdaterTest {};

// Runs the same two requests on four kinds of slot through the TextureUpdater base, each on a
// fresh object.
TEST_F(TextureSlotTest, PlainSlotsShowTheLatestTextureAndLetGoOfTheOneBefore) {
  const struct {
    const char* kind;
    std::function<TextureUpdater&(engine::Object&)> add;
  } cases[] = {
      {"beard", [](engine::Object& o) -> TextureUpdater& { return o.AddComponent<BeardUpdater>(); }},
      {"blusher", [](engine::Object& o) -> TextureUpdater& { return o.AddComponent<HeadBlusherUpdater>(); }},
      {"freckle head", [](engine::Object& o) -> TextureUpdater& { return o.AddComponent<HeadFreckleUpdater>(); }},
      {"tattoo head", [](engine::Object& o) -> TextureUpdater& { return o.AddComponent<HeadTattooUpdater>(); }},
  };
  for (const auto& c : cases) {
    engine::Object& head = engine::Object::Create(c.kind);
    auto& renderer = AddSkinned(head, "Velnari/Body");
    TextureUpdater& slot = c.add(head);
    Completions done;

    auto first = Pixel("first");
    // A weak pointer watches the texture without keeping it alive. The move below gives away the
    // test's only strong reference, so once the second texture is shown, expiry proves that
    // neither slot nor material still holds the first.
    const std::weak_ptr<engine::Texture> first_alive = first;
    slot.UpdateFeature(std::move(first), done.callback());
    EXPECT_EQ(renderer.material()->GetTexture("_MainTex").get(), first_alive.lock().get()) << c.kind;

    const auto second = Pixel("second");
    slot.UpdateFeature(second, done.callback());
    EXPECT_TRUE(first_alive.expired()) << c.kind << ": the first texture is still held";
    EXPECT_EQ(renderer.material()->GetTexture("_MainTex"), second) << c.kind;
    // The slot's own material instance takes it, not the shared one.
    EXPECT_EQ(renderer.sharedMaterials[0]->GetTexture("_MainTex"), second) << c.kind;
    EXPECT_THAT(done.seen, ElementsAre(true, true)) << c.kind;
  }
}

TEST_F(TextureSlotTest, ItemThatIsNoTextureStillReportsAndMissingItemTellsTheHost) {
  engine::Object& face = engine::Object::Create("Face");
  auto& renderer = AddSkinned(face, "Velnari/Body");
  auto& mouth = face.AddComponent<MouthUpdater>();
  // The host's error line ends with the name of this type, so it has to be set before the missing
  // item is sent.
  mouth.featureType = Velnari::Characters::FeatureType::mouth;
  Completions done;

  // The completion reports true although nothing could be shown: it says that the request was
  // handled, not that a texture is on the material.
  mouth.UpdateFeature(std::make_shared<engine::TextAsset>("mouth", "not a picture"), done.callback());
  EXPECT_THAT(done.seen, ElementsAre(true));
  EXPECT_EQ(mouth.lastTexture(), nullptr);
  EXPECT_EQ(renderer.material()->GetTexture("_MainTex"), nullptr);

  mouth.UpdateFeature(nullptr, done.callback());
  EXPECT_THAT(done.seen, ElementsAre(true)) << "a missing item calls nothing back";
  // The same failure is logged twice, once plainly and once for the host with the feature type
  // added.
  EXPECT_THAT(Errors(), ElementsAre("TextureUpdater::UpdateFeature featureObj is empty"));
  EXPECT_THAT(HostErrors(), ElementsAre("TextureUpdater::UpdateFeature featureObj is empty featureType => mouth"));
}

// True from UpdateColor does not mean that a material was coloured. Without a renderer the socks
// slot forgets the colour, and its `lastColor` stays at zero.
TEST_F(TextureSlotTest, ColourWithoutRendererIsAcceptedAndOnlyTheEyeSlotsKeepIt) {
  engine::Object& bare = engine::Object::Create("Bare");
  auto& socks = bare.AddComponent<SocksUpdater>();
  EXPECT_TRUE(socks.UpdateColor(kPink));
  EXPECT_EQ(socks.lastColor(), kNoColour);
  // The slots that follow the eye model keep it for the next model.
  auto& shadow = bare.AddComponent<EyeShadowUpdater>();  // no eye-shape slot
  auto& lashes = bare.AddComponent<EyelashUpdater>();
  for (TextureUpdater* slot : std::initializer_list<TextureUpdater*>{&shadow, &lashes}) {
    EXPECT_TRUE(slot->UpdateColor(kPink));
    EXPECT_EQ(slot->lastColor(), kPink);
  }
}

TEST_F(TextureSlotTest, FreckleAndTattooColourHeadAndEyeWithOneColour) {
  // The eye model has shape index 0, so make-up items in this test need just one texture, at
  // position 0.
  EyeShapeUpdater& eyes = MakeEyeSlot(0);
  auto& eye_material = FirstMaterial(*eyes.mMeshRenderer());

  const auto freckle_eye_texture = Pixel("freckle eye");
  auto freckle_eye = std::make_shared<EyeFreckleAsset>("freckle eye");
  freckle_eye->textures = {freckle_eye_texture};

  engine::Object& head = engine::Object::Create("Head");
  auto& head_renderer = AddSkinned(head, "Velnari/Body");
  auto& freckle = head.AddComponent<HeadFreckleUpdater>();
  auto& eye_part = engine::Object::Create("EyeFreckle").AddComponent<EyeFreckleUpdater>();
  eye_part.eyeShapeUpdater = eyes;
  // Property names of its own keep the freckle apart from other make-up on the same eye material;
  // by default this slot writes `_MainTex` and `_Color`.
  eye_part.textureName = "_EyeFreckle";
  eye_part.textureColor = "_EyeFreckleColor";
  freckle.eyePartUpdater = eye_part;
  // Lets the eye part start with its links in place before anything is sent to it.
  Frames(1);

  Completions done;
  freckle.UpdateFeature(Pixel("freckle head"), done.callback());
  // Both parts get the same recorder, so the single entry expected below shows that the eye part
  // stayed silent.
  freckle.UpdateEyePart(freckle_eye, done.callback());
  EXPECT_EQ(eye_material.GetTexture("_EyeFreckle"), freckle_eye_texture);
  EXPECT_THAT(done.seen, ElementsAre(true)) << "only the head part reports";

  // One call on the head slot has to reach two materials: the head's own and, through
  // `eyePartUpdater`, the eye's.
  EXPECT_TRUE(freckle.UpdateColor(kPink));
  EXPECT_EQ(head_renderer.material()->GetColor("_Color"), kPink);
  EXPECT_EQ(eye_material.GetColor("_EyeFreckleColor"), kPink);

  // The tattoo's eye part reports, like the rest of the make-up family.
  auto& tattoo = head.AddComponent<HeadTattooUpdater>();
  // No property names are set here, so the tattoo's eye part works with its defaults.
  auto& tattoo_eye = engine::Object::Create("EyeTattoo").AddComponent<EyeTattooUpdater>();
  tattoo_eye.eyeShapeUpdater = eyes;
  tattoo.eyePartUpdater = tattoo_eye;
  auto tattoo_item = std::make_shared<EyeTattooAsset>("tattoo eye");
  tattoo_item->textures = {Pixel("tattoo eye")};
  tattoo.UpdateEyePart(tattoo_item, done.callback());
  EXPECT_THAT(done.seen, ElementsAre(true, true));
  EXPECT_THAT(Errors(), IsEmpty());
}

TEST_F(TextureSlotTest, EyeballsTakeTheTextureOnBothEyesAndTheColourOnOwnAndOther) {
  engine::Object& right = engine::Object::Create("RightEye");
  auto& own = AddSkinned(right, "Velnari/Eye");
  auto& other = AddSkinned(engine::Object::Create("OtherEye"), "Velnari/Eye");
  auto& left = AddSkinned(engine::Object::Create("LeftEye"), "Velnari/Eye");
  auto& eyeballs = right.AddComponent<EyeballUpdater>();
  eyeballs.otherEye = other;
  eyeballs.leftEye = left;
  // This slot exists just to provoke the startup error. The exact match on the log then also shows
  // that the fully linked slot starts without one.
  auto& lonely = engine::Object::Create("Lonely").AddComponent<EyeballUpdater>();
  Frames(1);
  EXPECT_THAT(Errors(), ElementsAre("Other eye is missing!")) << "only the eyeball slot without other eye";
  (void)lonely;

  Completions done;
  const auto iris = Pixel("iris");
  eyeballs.UpdateFeature(iris, done.callback());
  EXPECT_EQ(other.material()->GetTexture("_MainTex"), iris);
  EXPECT_EQ(left.material()->GetTexture("_MainTex"), iris);

  // Unlike the mouth slot, which gets the same kind of item above, the eyeballs had a texture on
  // show, and it is taken off rather than kept.
  eyeballs.UpdateFeature(std::make_shared<engine::TextAsset>("iris", "?"), done.callback());
  EXPECT_EQ(other.material()->GetTexture("_MainTex"), nullptr) << "an item that is no texture clears both eyes";
  EXPECT_EQ(left.material()->GetTexture("_MainTex"), nullptr);
  EXPECT_THAT(done.seen, ElementsAre(true, true));

  // The colour is checked on the slot's own renderer and on `otherEye`, whereas the texture was
  // checked on `otherEye` and `leftEye`.
  EXPECT_TRUE(eyeballs.UpdateColor(kPink));
  EXPECT_EQ(own.material()->GetColor("_Color"), kPink);
  EXPECT_EQ(FirstMaterial(other).GetColor("_Color"), kPink);
}

TEST_F(TextureSlotTest, OlderPathLoadsTheTextureFromABundleFile) {
  const std::string file = WriteImageBundle("socks_a001", "pattern", 0, 255, 0);

  engine::Object& legs = engine::Object::Create("Legs");
  auto& renderer = AddSkinned(legs, "Velnari/Body");
  auto& socks = legs.AddComponent<SocksUpdater>();
  // The flag is raised by hand, as if an update were under way, so that its clearing can be seen.
  socks.updating = true;
  socks.UpdateTexture(file, "pattern", {}, kPink);
  EXPECT_NE(renderer.material()->GetTexture("_MainTex"), nullptr);
  EXPECT_EQ(renderer.material()->GetColor("_Color"), kPink);
  EXPECT_FALSE(socks.updating);

  socks.updating = true;
  // A different colour goes in with the missing asset, so the pink still found afterwards proves
  // that the colour was skipped as well.
  socks.UpdateTexture(file, "missing", {}, kNoColour);
  // Only the last line is compared, because the bundle cache may log the missing asset too.
  EXPECT_EQ(Errors().back(), "No game object on asset " + file);
  EXPECT_FALSE(socks.updating);
  EXPECT_EQ(renderer.material()->GetColor("_Color"), kPink) << "a failed load changes nothing";

  // The eyelash slot finds its lash mesh below itself on this path.
  EyeShapeUpdater& eyes = MakeEyeSlot(0);
  engine::Object& slot = engine::Object::Create("Eyelash");
  auto& lashes = slot.AddComponent<EyelashUpdater>();
  lashes.eyeShapeUpdater = eyes;
  engine::Object& lash = engine::Object::Create("Lash");
  lash.SetParent(&slot);
  auto& lash_renderer = AddSkinned(lash, "Unlit/Transparent");
  // Texture and colour part ways here: the texture goes to the lash mesh below the slot, the
  // colour to the lash renderer of the eye model.
  lashes.UpdateTexture(file, "pattern", {}, kPink);
  EXPECT_NE(FirstMaterial(lash_renderer).GetTexture("_MainTex"), nullptr);
  EXPECT_EQ(FirstMaterial(*eyes.EyeLashSkinRender).GetColor("_Color"), kPink);
  EXPECT_THAT(engine().console().lines(), Contains("warning: EyelashUpdater::UpdateTexture => " + file + " pattern"));

  // The eyeballs take it on both eyes and the colour on their own and the other.
  engine::Object& right = engine::Object::Create("RightEye");
  auto& own = AddSkinned(right, "Velnari/Eye");
  auto& other = AddSkinned(engine::Object::Create("OtherEye"), "Velnari/Eye");
  auto& left = AddSkinned(engine::Object::Create("LeftEye"), "Velnari/Eye");
  auto& eyeballs = right.AddComponent<EyeballUpdater>();
  eyeballs.otherEye = other;
  eyeballs.leftEye = left;
  eyeballs.updating = true;
  // For eyeballs this older path is entered through UpdateMesh, though what it loads is still a
  // texture.
  eyeballs.UpdateMesh(file, "pattern", {}, kPink);
  // Both eyes must show the same texture object, so the one taken from `otherEye` serves as the
  // expected value for the left eye.
  const auto iris = FirstMaterial(other).GetTexture("_MainTex");
  ASSERT_NE(iris, nullptr);
  EXPECT_EQ(FirstMaterial(left).GetTexture("_MainTex"), iris);
  EXPECT_EQ(own.material()->GetColor("_Color"), kPink);
  EXPECT_EQ(FirstMaterial(other).GetColor("_Color"), kPink);
  EXPECT_FALSE(eyeballs.updating);
}

// ---- eyelashes ----

TEST_F(TextureSlotTest, EyelashesFollowEveryNewEyeModel) {
  EyeShapeUpdater& eyes = MakeEyeSlot(0);
  auto& lashes = engine::Object::Create("Eyelash").AddComponent<EyelashUpdater>();
  lashes.eyeShapeUpdater = eyes;
  // On this first frame the slot starts and picks up the lash texture that the eye model already
  // wears.
  Frames(1);
  const auto model_lash = eyes.GetEyeLashTex();
  ASSERT_NE(model_lash, nullptr);
  EXPECT_EQ(lashes.lastEyeLashTex(), model_lash) << "the eye model's own lashes until an item comes";

  // No colour given yet: the new lashes keep their own (none set here).
  eyes.UpdateFeature(EyeShape(1), nullptr);
  Frames(1);
  auto& lash_material = FirstMaterial(*eyes.EyeLashSkinRender);
  // GetColor returns its second argument when the property is missing. An unlikely value coming
  // back unchanged therefore proves that no colour was written, which a comparison with white or
  // zero could not.
  const glm::vec4 unset(0.25f, 0.5f, 0.75f, 0.125f);
  EXPECT_EQ(lash_material.GetColor("_Color", unset), unset) << "no colour was put on the new lashes";
  EXPECT_EQ(lash_material.GetTexture("_MainTex"), model_lash) << "the first model's lashes carry over";

  const auto item = Pixel("long lashes");
  Completions done;
  lashes.UpdateFeature(item, done.callback());
  lashes.UpdateColor(kPink);
  EXPECT_EQ(FirstMaterial(*eyes.EyeLashSkinRender).GetTexture("_MainTex"), item);
  eyes.UpdateFeature(EyeShape(2), nullptr);
  // The renderer is looked up again after each frame, since a new eye model brings new lashes; a
  // reference from before would point at the old ones.
  Frames(1);
  EXPECT_EQ(FirstMaterial(*eyes.EyeLashSkinRender).GetTexture("_MainTex"), item);
  EXPECT_EQ(FirstMaterial(*eyes.EyeLashSkinRender).GetColor("_Color"), kPink);
  // Carrying the item over to a new model does not report again: one request, one completion.
  EXPECT_THAT(done.seen, ElementsAre(true));

  // A colour that comes while the old model is gone and the new one not yet
  // shown (as in an assembly) is the one the new lashes get.
  const glm::vec4 black(0, 0, 0, 1);
  // No frame is stepped between the model change and the colour, which puts the colour in the gap
  // between the two models.
  eyes.UpdateFeature(EyeShape(3), nullptr);
  lashes.UpdateColor(black);
  Frames(1);
  EXPECT_EQ(FirstMaterial(*eyes.EyeLashSkinRender).GetColor("_Color"), black);
}

// The eye model keeps one eyelash listener, so a slot that starts later takes the place of the one
// before it.
TEST_F(TextureSlotTest, OnlyTheLatestEyelashSlotFollowsTheEyeModel) {
  EyeShapeUpdater& eyes = MakeEyeSlot(0);
  auto& first = engine::Object::Create("Eyelash A").AddComponent<EyelashUpdater>();
  auto& second = engine::Object::Create("Eyelash B").AddComponent<EyelashUpdater>();
  first.eyeShapeUpdater = eyes;
  first.textureName = "_LashA";  // tells the two apart on the material
  second.eyeShapeUpdater = eyes;
  Frames(1);  // both start; the second replaces the first as listener

  eyes.UpdateFeature(EyeShape(1), nullptr);
  Frames(1);
  const auto& lash_material = FirstMaterial(*eyes.EyeLashSkinRender);
  // The first slot would have written its texture under `_LashA`; the missing property shows that
  // it was not called for the new model.
  EXPECT_FALSE(lash_material.HasProperty("_LashA"));
  EXPECT_EQ(lash_material.GetTexture("_MainTex"), second.lastEyeLashTex());
}

TEST_F(TextureSlotTest, EyelashMeshIsTheTransparentOneWithoutAMeshSlot) {
  engine::Object& slot = engine::Object::Create("Eyelash");
  auto& lashes = slot.AddComponent<EyelashUpdater>();
  EXPECT_EQ(lashes.GetEyelashMesh(), nullptr);
  // The lookup above and this call log one line between them.
  lashes.UpdateEyelash();
  EXPECT_THAT(Errors(), ElementsAre("Eyelash mesh is missing!"));

  // Two decoys stand before the real lash mesh. The hair has the right shader but carries a mesh
  // slot of its own, and the opaque object has no slot but the wrong shader. Taking the first
  // child, or checking just one of the two conditions, would pick the wrong mesh.
  engine::Object& hair = engine::Object::Create("Hair");
  hair.SetParent(&slot);
  AddSkinned(hair, "Unlit/Transparent");
  hair.AddComponent<HairUpdater>();
  engine::Object& brow = engine::Object::Create("Opaque");
  brow.SetParent(&slot);
  AddSkinned(brow, "Velnari/Body");
  engine::Object& lash = engine::Object::Create("Lash");
  lash.SetParent(&slot);
  auto& lash_renderer = AddSkinned(lash, "Unlit/Transparent");
  // Held so that the replacement of the material can be seen; the shader name has to survive the
  // copy.
  const auto authored = lash_renderer.sharedMaterials[0];

  EXPECT_EQ(lashes.GetEyelashMesh(), &lash_renderer);
  EXPECT_NE(lash_renderer.sharedMaterials[0], authored) << "the lash mesh gets a material of its own";
  EXPECT_EQ(lash_renderer.sharedMaterials[0]->shaderName, "Unlit/Transparent");
}

TEST_F(TextureSlotTest, OlderLashPathWithoutALashMeshDressesTheEyeModelsLashes) {
  const std::string file = WriteImageBundle("eyelash_a002", "long", 20, 10, 5);

  // As in the kit: the lashes are the eye model's, the slot has no mesh.
  EyeShapeUpdater& eyes = MakeEyeSlot(0);
  auto& lashes = engine::Object::Create("Eyelash").AddComponent<EyelashUpdater>();
  lashes.eyeShapeUpdater = eyes;
  Frames(1);
  // Kept for comparison: the loaded texture must differ from it, or the test could pass on the
  // lashes that the model came with.
  const auto model_lash = eyes.GetEyeLashTex();
  lashes.updating = true;
  lashes.UpdateTexture(file, "long", {}, kPink);
  const auto shown = FirstMaterial(*eyes.EyeLashSkinRender).GetTexture("_MainTex");
  ASSERT_NE(shown, nullptr);
  EXPECT_NE(shown, model_lash);
  // The slot has to remember the loaded texture as well as show it, because the next eye model is
  // dressed from what the slot remembers.
  EXPECT_EQ(lashes.lastEyeLashTex(), shown);
  EXPECT_EQ(FirstMaterial(*eyes.EyeLashSkinRender).GetColor("_Color"), kPink);
  EXPECT_THAT(Errors(), IsEmpty());

  eyes.UpdateFeature(EyeShape(1), nullptr);
  Frames(1);
  EXPECT_EQ(FirstMaterial(*eyes.EyeLashSkinRender).GetTexture("_MainTex"), shown) << "the next model wears it";
  EXPECT_EQ(FirstMaterial(*eyes.EyeLashSkinRender).GetColor("_Color"), kPink);

  // Neither a lash mesh nor an eye model: the old error.
  auto& alone = engine::Object::Create("Lone eyelash").AddComponent<EyelashUpdater>();
  alone.UpdateTexture(file, "long", {}, kPink);
  EXPECT_EQ(Errors().back(), "Eyelash mesh is missing!");
}

// ---- the eye make-up family ----

/// One member of the family: how to add it and how to make its item.
struct Member {
  const char* name;
  // Returns the shared base type, so that the tests can treat every member alike.
  std::function<EyeMakeupUpdater&(engine::Object&)> add;
  // Wraps the textures in the asset type that belongs to the slot. Their position is the eye shape
  // index: entry 1 is for shape 1.
  std::function<std::shared_ptr<engine::Asset>(Textures)> item;
  // The exact error logged when the item has no texture for the current shape.
  const char* outOfRange;
  // Whether an item that applies calls its completion. The eye freckle slot is the one entry with
  // false.
  bool callsBack;
};

// U and A must belong together, since a slot does not accept another member's asset: the shadow
// slot logs an error when handed an eyeliner item. A also needs a `textures` member that can take
// the list.
template <class U, class A>
Member MakeMember(const char* name, const char* outOfRange, bool callsBack = true) {
  return {name, [](engine::Object& o) -> EyeMakeupUpdater& { return o.AddComponent<U>(); },
          [](Textures textures) -> std::shared_ptr<engine::Asset> {
            auto asset = std::make_shared<A>("item");
            asset->textures = std::move(textures);
            return asset;
          },
          outOfRange, callsBack};
}

// Built before any test runs, which works because the entries hold only text and functions;
// objects and assets are created when a test calls them.
const Member kMembers[] = {
    MakeMember<EyeShadowUpdater, EyeShadowAsset>("EyeShadowUpdater",
                                                 "EyeShadowUpdater::UpdateFeature eyeshapeIndex textures array out"),
    MakeMember<EyelinerUpdater, EyelinerAsset>("EyelinerUpdater",
                                               "EyelinerUpdater::UpdateFeature eyeshapeIndex textures array out"),
    MakeMember<EyelidUpdater, EyelidAsset>("EyelidUpdater",
                                           "EyelidUpdater::UpdateFeature eyeshapeIndex textures array out"),
    MakeMember<EyeTattooUpdater, EyeTattooAsset>("EyeTattooUpdater",
                                                 "EyeTattooUpdater::UpdateFeature eyeshapeIndex textures array out"),
    MakeMember<EyeFreckleUpdater, EyeFreckleAsset>(
        "EyeFreckleUpdater", "EyeFreckleUpdater::UpdateFeature _eyeFreckleAsset textures array out", false),
};

// An item that does not fit the current eye shape is remembered rather than dropped. The failed
// request is logged and not reported, and the next model that fits gets both item and colour.
TEST_F(TextureSlotTest, MakeupOfAnUnknownEyeShapeLandsOnTheNextEyeModelInTheRememberedColour) {
  for (const Member& m : kMembers) {
    // Shape index 3 lies just past the end of the three textures below, whose positions run from 0
    // to 2.
    EyeShapeUpdater& eyes = MakeEyeSlot(3);
    EyeMakeupUpdater& makeup = m.add(engine::Object::Create(m.name));
    makeup.eyeShapeUpdater = eyes;
    Frames(1);
    const Textures textures = {Pixel("shape 0"), Pixel("shape 1"), Pixel("shape 2")};
    // Errors pile up over the loop's members, so each round counts from its own starting point.
    const auto before = Errors().size();

    Completions done;
    makeup.UpdateFeature(m.item(textures), done.callback());
    EXPECT_THAT(done.seen, IsEmpty()) << m.name;
    ASSERT_EQ(Errors().size(), before + 1) << m.name;
    EXPECT_EQ(Errors().back(), m.outOfRange);
    makeup.UpdateColor(kPink);

    Completions changed;
    // The new model has shape index 1, so the second texture of the remembered item is expected.
    eyes.UpdateFeature(EyeShape(1), changed.callback());
    Frames(1);
    ASSERT_THAT(changed.seen, ElementsAre(true)) << m.name;
    const auto& eye_material = FirstMaterial(*eyes.mMeshRenderer());
    EXPECT_EQ(eye_material.GetTexture("_MainTex"), textures[1]) << m.name;
    EXPECT_EQ(eye_material.GetColor("_Color"), kPink) << m.name;

    // Now the shape is known, a new item applies at once.
    const Textures next = {Pixel("next 0"), Pixel("next 1")};
    makeup.UpdateFeature(m.item(next), done.callback());
    EXPECT_EQ(eye_material.GetTexture("_MainTex"), next[1]) << m.name;
    // This recorder served both items, so a count of 1 means that the remembered item was not
    // reported when it finally landed.
    EXPECT_EQ(done.seen.size(), m.callsBack ? 1u : 0u) << m.name;
    EXPECT_EQ(Errors().size(), before + 1) << m.name;
  }
}

TEST_F(TextureSlotTest, MakeupWithoutAColourLeavesTheNewEyeModelsColourAlone) {
  const glm::vec4 unset(0.25f, 0.5f, 0.75f, 0.125f);
  for (const Member& m : kMembers) {
    EyeShapeUpdater& eyes = MakeEyeSlot(0);
    EyeMakeupUpdater& makeup = m.add(engine::Object::Create(m.name));
    makeup.eyeShapeUpdater = eyes;
    Frames(1);
    const Textures textures = {Pixel("shape 0"), Pixel("shape 1")};
    // A null completion is accepted, also by slots that would otherwise call it.
    makeup.UpdateFeature(m.item(textures), nullptr);
    eyes.UpdateFeature(EyeShape(1), nullptr);
    Frames(1);
    const auto& eye_material = FirstMaterial(*eyes.mMeshRenderer());
    EXPECT_EQ(eye_material.GetTexture("_MainTex"), textures[1]) << m.name;
    EXPECT_EQ(eye_material.GetColor("_Color", unset), unset) << m.name << ": no colour was given, none is put";
    // Whether a colour was given is tracked apart from its value, so an unset colour is not
    // mistaken for a real one and put on the model.
    EXPECT_FALSE(makeup.colorGiven()) << m.name;
  }
}

TEST_F(TextureSlotTest, MakeupThatCannotApplyIsLoggedAndCallsNothingBack) {
  EyeShapeUpdater& eyes = MakeEyeSlot(0);
  auto& shadow = engine::Object::Create("Shadow").AddComponent<EyeShadowUpdater>();
  auto& lid = engine::Object::Create("Lid").AddComponent<EyelidUpdater>();
  // Left without an `eyeShapeUpdater` on purpose, for the last case of the table.
  auto& unhooked = engine::Object::Create("Unhooked").AddComponent<EyelinerUpdater>();
  shadow.eyeShapeUpdater = eyes;
  lid.eyeShapeUpdater = eyes;
  Frames(1);
  // The slots differ on an item with an empty texture list: the shadow slot says nothing, the
  // eyelid slot logs an error. Neither calls back.
  const struct {
    EyeMakeupUpdater* slot;
    std::shared_ptr<engine::Asset> item;
    const char* logged;  // nullptr: nothing
  } cases[] = {
      {&shadow, nullptr, "EyeShadowUpdater::UpdateFeature featureObj is empty"},
      {&shadow, std::make_shared<EyelinerAsset>("liner"), "EyeShadowUpdater::UpdateFeature _eyeShadowAsset is null"},
      {&shadow, std::make_shared<EyeShadowAsset>("no textures"), nullptr},
      {&lid, std::make_shared<EyelidAsset>("no textures"), "EyelidUpdater::UpdateFeature _eyelidAsset textures  is null"},
      {&unhooked, std::make_shared<EyelinerAsset>("liner"), "EyelinerUpdater::UpdateFeature eyeShapeUpdater is null"},
  };
  for (const auto& c : cases) {
    // Compared by size, because the log keeps growing from case to case and also holds whatever
    // was logged before the loop.
    const auto before = Errors();
    Completions done;
    c.slot->UpdateFeature(c.item, done.callback());
    EXPECT_THAT(done.seen, IsEmpty()) << (c.logged ? c.logged : "silent");
    auto after = Errors();
    if (c.logged) {
      ASSERT_EQ(after.size(), before.size() + 1);
      EXPECT_EQ(after.back(), c.logged);
    } else {
      EXPECT_EQ(after.size(), before.size());
    }
  }
  EXPECT_THAT(HostErrors(), IsEmpty()) << "the make-up family tells the host nothing";
}

TEST_F(TextureSlotTest, EyeShapeChangeWithoutShadowWornIsLoggedAndLeavesTheEyeAlone) {
  EyeShapeUpdater& eyes = MakeEyeSlot(0);
  auto& shadow = engine::Object::Create("Shadow").AddComponent<EyeShadowUpdater>();
  shadow.eyeShapeUpdater = eyes;
  Frames(1);

  // The slot listens from its start, whether or not it wears anything, so the change reaches it
  // with no item to apply.
  eyes.UpdateFeature(EyeShape(1), nullptr);
  Frames(1);
  EXPECT_THAT(Errors(), ElementsAre("EyeShadowUpdater::OnEyeShapeUpdate _eyeShadowAsset is null"));
  const auto& eye_material = FirstMaterial(*eyes.mMeshRenderer());
  // Checks that the properties are absent rather than empty: writing even a null texture or a zero
  // colour would be a change to the new eye.
  EXPECT_FALSE(eye_material.HasProperty("_MainTex"));
  EXPECT_FALSE(eye_material.HasProperty("_Color"));
}

TEST_F(TextureSlotTest, DestroyedMakeupSlotNoLongerListens) {
  EyeShapeUpdater& eyes = MakeEyeSlot(0);
  engine::Object& liner_object = engine::Object::Create("Liner");
  // The link is all that the slot needs; it registers as a listener during the frame below.
  liner_object.AddComponent<EyelinerUpdater>().eyeShapeUpdater = eyes;
  Frames(1);
  ASSERT_EQ(eyes.handleUpdateEyeShape.size(), 1u);
  // Destroyed at once, with no frame in between, so the count below shows that the slot
  // unregisters as part of its destruction. A listener left behind would be called on the next eye
  // change with its slot gone.
  engine::DestroyImmediate(liner_object);
  EXPECT_EQ(eyes.handleUpdateEyeShape.size(), 0u);
}

}  // namespace
}  // namespace velnari_test
