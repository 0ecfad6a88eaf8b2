// One part request at a time (Help::StartAssembleCharacter) on the kit's
// templates: which slot each kind reaches on either sex, suits, the skin
// colour, and the parts that are refused yet still call back.

#include <velnari_host_plugin.h>

#include <fstream>

#include <gmock/gmock.h>

#include "avatar/editor/editor_fixture.h"
#include "avatar/editor/help_assemble.h"
#include "avatar/updaters/eye_shape_updater.h"
#include "avatar/updaters/mesh_updaters.h"
#include "avatar/updaters/texture_updaters.h"
#include "engine/assets/material.h"
#include "engine/assets/texture.h"
#include "engine/storage/preferences.h"
#include "foundation/util/help.h"

namespace velnari_test {
namespace {

namespace fs = std::filesystem;
using namespace Velnari::Characters;
using Velnari::Resources::AssetType;

/// The name of what a key-dictionary slot shows: a mesh slot its mesh, a
/// texture slot its texture, the eye shape its model, the lashes the lash
/// texture of the current model.
std::string Shown(FeatureUpdater* slot) {
  // Looks at the first material only. A missing renderer, an empty material list and a missing
  // texture all give "", so such a slot can be compared like any other.
  auto texture_of = [](engine::MeshRenderer* renderer) -> std::string {
    if (!renderer || renderer->sharedMaterials.empty()) return "";
    auto texture = renderer->sharedMaterials[0]->GetTexture("_MainTex");
    return texture ? texture->name() : "";
  };
  if (!slot) return "";
  // dynamic_cast also succeeds for derived classes, so the special classes are tried before the
  // general TextureUpdater, and the mesh name is the fallback for what is left.
  if (auto* eyes = dynamic_cast<EyeShapeUpdater*>(slot)) return eyes->lastObject ? eyes->lastObject->name() : "";
  // The lash slot has no picture of its own here: it is read through the linked eye shape's lash
  // renderer. Swapping the eye model therefore also changes where the lash texture is looked up.
  if (auto* lashes = dynamic_cast<EyelashUpdater*>(slot))
    return lashes->eyeShapeUpdater ? texture_of(lashes->eyeShapeUpdater->EyeLashSkinRender.get()) : "";
  // Only the left eye is read, so a difference between the two eyes would not show in these tests.
  if (auto* eyeballs = dynamic_cast<EyeballUpdater*>(slot)) return texture_of(eyeballs->leftEye.get());
  if (dynamic_cast<TextureUpdater*>(slot)) return texture_of(slot->mMeshRenderer());
  return MeshOf(slot);
}

std::vector<std::string> ShownBySlot(Character& avatar) {
  std::vector<std::string> shown;
  // A null slot adds "", so positions in the list stay equal to slot numbers even when a test has
  // emptied one.
  for (const auto& slot : avatar.featureUpdaters) shown.push_back(Shown(slot.get()));
  return shown;
}

class HelpAssembleTest : public EditorTest {
 protected:
  /// Runs one part request on `avatar` and steps a frame; true when it called back.
  bool Apply(Character& avatar, AssetType kind, const std::string& value, const std::string& sex,
             const glm::vec4& color = glm::vec4(1)) {
    BodyTypeData request;
    request._assetType = kind;
    request._character = engine::Ref<Character>(&avatar);
    request._assetBundleName = value;
    // Derived from the value in the same way as the fixture names what it puts into the feature
    // folder, so the request finds the item that Item() placed there.
    request._assetBundleSaveName = Velnari::Help::GetSaveBundleName(value);
    request._sex = sex;
    request._color = color;
    // Only a callback within the single frame stepped below is seen. A part that took longer would
    // make Apply return false.
    bool back = false;
    request.MyHanderAssembleCharacterItemBack = [&back](const BodyTypeData&) { back = true; };
    avatar.StartRoutine(Velnari::Help::StartAssembleCharacter(std::move(request)));
    Frames(1);
    return back;
  }
};

TEST_F(HelpAssembleTest, EachKindReachesTheSlotOfItsTemplatesSexAndTheIgnoredKindsChangeNothing) {
  // Slot numbers depend on the template: slot 10 is the eyelash on the female and the glasses on
  // the male, whose eyelash is ignored. A single shoe reaches slot 1 on the male only.
  const struct {
    Sex sex;
    AssetType kind;
    const char* folder;
    const char* item;
    int slot;  // kNoSlot: the template ignores the kind
  } cases[] = {
      {Sex::female, AssetType::bottom, "bottom", "g_bottom_a001", 0},
      {Sex::female, AssetType::shoe, "shoe", "g_shoe_a001", kNoSlot},
      {Sex::female, AssetType::top, "top", "g_top_a002", 2},
      {Sex::female, AssetType::eyebrow, "eyebrow", "g_eyebrow_a008", 3},
      {Sex::female, AssetType::eyeball, "eyeball", "eyes_a001", 4},
      {Sex::female, AssetType::haircut, "hair", "g_hair_a001", 5},
      {Sex::female, AssetType::head, "head", "g_head_b", 6},
      {Sex::female, AssetType::mouth, "mouth", "g_mouth_a002", 7},
      {Sex::female, AssetType::eyeshape, "eyeshape", "g_eyep_b", 8},
      {Sex::female, AssetType::eyelash, "eyelash", "g_eyelash01", 10},
      {Sex::female, AssetType::glass, "glass", "g_glasses_a001", 11},
      {Sex::female, AssetType::eyemakeup, "eyelash", "g_eyelash01", kNoSlot},  // no slot on either
      {Sex::male, AssetType::bottom, "bottom", "b_bottom_a001", 0},
      {Sex::male, AssetType::shoe, "shoe", "b_shoe_a001", 1},
      {Sex::male, AssetType::top, "top", "b_top_a001", 2},
      {Sex::male, AssetType::eyebrow, "eyebrow", "b_eyebrow_a012", 3},
      {Sex::male, AssetType::eyeball, "eyeball", "eyes_a002", 4},
      {Sex::male, AssetType::haircut, "hair", "b_hair_a025", 5},
      {Sex::male, AssetType::head, "head", "b_head_b", 6},
      {Sex::male, AssetType::mouth, "mouth", "b_mouth_a002", 7},
      {Sex::male, AssetType::eyeshape, "eyeshape", "b_eyep_b", 8},
      {Sex::male, AssetType::beard, "beard", "b_beard_a001", 9},
      {Sex::male, AssetType::glass, "glass", "b_glasses_a001", 10},
      {Sex::male, AssetType::eyelash, "eyelash", "b_eyelash00", kNoSlot},
  };
  for (const auto& c : cases) {
    const std::string sex(Velnari::Resources::SexName(c.sex));
    SCOPED_TRACE(sex + " " + c.item);
    // A new avatar for each row, destroyed at the end of it, so one row's item cannot show up in
    // the next row's snapshot.
    Character* avatar = NewAvatar(c.sex);
    ASSERT_NE(avatar, nullptr);
    const std::vector<std::string> before = ShownBySlot(*avatar);
    EXPECT_TRUE(Apply(*avatar, c.kind, Item(sex, c.folder, c.item), sex)) << "the part calls back";
    Frames(1);  // an eye model shows a frame after its change
    // The expected list is the old snapshot with just the target slot taken from the new one.
    // Comparing whole lists then checks the remaining slots too, and for an ignored kind checks
    // all of them.
    std::vector<std::string> expected = before;
    if (c.slot != kNoSlot) {
      ASSERT_LT(static_cast<std::size_t>(c.slot), expected.size());
      EXPECT_THAT(ShownBySlot(*avatar)[c.slot], ::testing::HasSubstr(c.item));
      expected[c.slot] = ShownBySlot(*avatar)[c.slot];
    }
    EXPECT_EQ(ShownBySlot(*avatar), expected) << "no other slot changes";
    engine::DestroyImmediate(avatar->object());
  }
}

/// The body's material, which a suit dresses.
engine::Material& BodyMaterial(Character& avatar) { return *avatar.body->sharedMaterials.at(0); }

TEST_F(HelpAssembleTest, ASuitPutsOnItsTopsBottomsAndShoesOnEitherSexAndDressesTheBodyInTheSkin) {
  // Parsed from text with three decimals and written back as text below. Starting from such a
  // value lets the material's colour be compared exactly at the end.
  const glm::vec4 skin = Velnari::Help::StringTOColol("RGBA(0.400, 0.250, 0.150, 1.000)");
  // Each suit's parts are garments of the kit (their meshes carry those
  // names), none of them what the template wears.
  const struct {
    Sex sex;
    const char* suit;
    const char* bottoms;
    const char* shoes;
    const char* tops;
  } suits[] = {{Sex::female, "g_a001", "g_bottom_a001", "g_shoe_a001", "g_top_a002"},
               {Sex::male, "b_a021", "b_bottom_a001", "b_shoe_a001", "b_top_a001"}};
  for (const auto& [sex, suit, bottoms, shoes, tops] : suits) {
    const std::string name(Velnari::Resources::SexName(sex));
    SCOPED_TRACE(name);
    // Stored before the avatar is made and the suit applied, because the request itself carries no
    // skin, only its default white.
    Store({{name + "skincolor", Velnari::Help::ColorToRGBAText(skin)}});
    Character* avatar = NewAvatar(sex);
    ASSERT_NE(avatar, nullptr);
    EXPECT_TRUE(Apply(*avatar, AssetType::suit, Item(name, "suit", suit), name));
    const std::string prefix(suit);
    EXPECT_EQ(Shown(Keyed(*avatar, 0)), bottoms);
    // Slot 1 is filled on the female too, although a shoe requested by itself is ignored there: a
    // suit reaches a slot that the single kind does not.
    EXPECT_EQ(Shown(Keyed(*avatar, 1)), shoes) << "the suit's shoes, on both sexes";
    EXPECT_EQ(Shown(Keyed(*avatar, 2)), tops);
    ASSERT_NE(BodyMaterial(*avatar).GetTexture("_MainTex"), nullptr);
    EXPECT_EQ(BodyMaterial(*avatar).GetTexture("_MainTex")->name(), prefix + "_body_all");
    EXPECT_EQ(BodyMaterial(*avatar).GetColor("_SkinColor"), skin);
    engine::DestroyImmediate(avatar->object());
  }
}

TEST_F(HelpAssembleTest, ASuitWhoseBodyTextureIsMissingOrBrokenLeavesTheTemplatesBodyTexture) {
  // Folders of the suit's parts, linked from the kit, with the body texture
  // left out or replaced by a file that is no picture.
  const fs::path parts = kit() / "android" / "female" / "suit" / "g_a001";
  for (const bool broken : {false, true}) {
    SCOPED_TRACE(broken ? "broken" : "missing");
    // The item name is the last of the three comma-separated parts. Different names for the two
    // rounds give them different save names, so the broken round does not reuse the folder of the
    // missing one.
    const std::string reference = std::string("http://i/s,http://a/s,") + (broken ? "g_a001b" : "g_a001m");
    const fs::path folder = store() / Velnari::Help::GetSaveBundleName(reference);
    fs::create_directories(folder);
    // The three garments are linked one by one into a real folder. Linking the kit's whole suit
    // folder would bring its body texture along and send the file written below into the kit.
    for (const char* part : {"g_a001_bottoms", "g_a001_shoes", "g_a001_tops"}) fs::create_symlink(parts / part, folder / part);
    if (broken) std::ofstream(folder / "g_a001_body_all") << "no picture";

    Character* avatar = NewAvatar(Sex::female);
    ASSERT_NE(avatar, nullptr);
    // A complete suit goes on first, so the body has left its default texture, as the next
    // assertion confirms. Otherwise the final check for the default texture would hold even if the
    // second suit did nothing to the body.
    ASSERT_TRUE(Apply(*avatar, AssetType::suit, Item("female", "suit", "g_a001"), "female"));
    ASSERT_NE(BodyMaterial(*avatar).GetTexture("_MainTex"), avatar->BodyDefultTexture2D) << "the full suit's texture";
    EXPECT_TRUE(Apply(*avatar, AssetType::suit, reference, "female"));
    EXPECT_EQ(Shown(Keyed(*avatar, 2)), "g_top_a002");
    EXPECT_EQ(BodyMaterial(*avatar).GetTexture("_MainTex"), avatar->BodyDefultTexture2D);
    // Only a file that is present but unreadable is logged; a missing one is passed over silently.
    // The search covers the whole console, so the missing round has to run first, before the
    // broken round's message exists.
    EXPECT_EQ(Logged("body texture g_a001_body_all did not load"), broken);
    engine::DestroyImmediate(avatar->object());
  }
}

TEST_F(HelpAssembleTest, ASuitOnAnAvatarWithoutABodyMaterialPutsOnItsPartsAndLeavesTheRest) {
  Character* avatar = NewAvatar(Sex::female);
  ASSERT_NE(avatar, nullptr);
  // Renames the shader on all the avatar's body materials, inactive children included (the
  // `true`), so the suit finds no material to dress.
  for (engine::SkinnedMeshRenderer* r : avatar->object().GetComponentsInChildren<engine::SkinnedMeshRenderer>(true))
    for (auto& material : r->sharedMaterials)
      if (material && material->shaderName == "Velnari/Body") material->shaderName = "Velnari/ClearOrNot";
  // Read after the renaming and before the suit, so the comparison below covers just what the suit
  // does.
  const auto own_texture = BodyMaterial(*avatar).GetTexture("_MainTex");
  const glm::vec4 own_skin = BodyMaterial(*avatar).GetColor("_SkinColor");
  EXPECT_TRUE(Apply(*avatar, AssetType::suit, Item("female", "suit", "g_a001"), "female"));
  EXPECT_EQ(Shown(Keyed(*avatar, 0)), "g_bottom_a001");
  EXPECT_EQ(Shown(Keyed(*avatar, 1)), "g_shoe_a001");
  EXPECT_EQ(Shown(Keyed(*avatar, 2)), "g_top_a002");
  EXPECT_TRUE(Logged("no Velnari/Body material")) << ConsoleText();
  EXPECT_EQ(BodyMaterial(*avatar).GetTexture("_MainTex"), own_texture);
  EXPECT_EQ(BodyMaterial(*avatar).GetColor("_SkinColor"), own_skin);
  for (int slot : {0, 1, 2})  // nor did the texture land on a garment the suit brought
    EXPECT_NE(Keyed(*avatar, slot)->mMeshRenderer()->sharedMaterials.at(0)->GetTexture("_MainTex")->name(),
              "g_a001_body_all");
}

TEST_F(HelpAssembleTest, TheHeadAndTheEyeShapeWearTheStoredSkinOrTheDefaultOne) {
  const glm::vec4 stored = Velnari::Help::StringTOColol("RGBA(0.300, 0.550, 0.800, 1.000)");
  for (const bool has_skin : {false, true}) {
    SCOPED_TRACE(has_skin ? "stored skin" : "no skin stored");
    // Cleared in both rounds, so the first one really runs without a stored skin, whatever was set
    // before.
    engine::Prefs().DeleteKey("femaleskincolor");
    if (has_skin) Store({{"femaleskincolor", Velnari::Help::ColorToRGBAText(stored)}});
    Character* avatar = NewAvatar(Sex::female);
    ASSERT_NE(avatar, nullptr);
    // Pure green is far from both expected skins, so a part that wore the request's colour by
    // mistake would fail clearly.
    const glm::vec4 part_colour{0, 1, 0, 1};  // never the skin
    EXPECT_TRUE(Apply(*avatar, AssetType::head, "g_head_a", "female", part_colour));
    EXPECT_TRUE(Apply(*avatar, AssetType::eyeshape, Item("female", "eyeshape", "g_eyep_b"), "female", part_colour));
    // Without a stored skin the expected colour is about (0.953, 0.796, 0.792, 1).
    const glm::vec4 expected = has_skin ? stored : glm::vec4(243, 203, 202, 255) / 255.0f;
    // Slot 6 is the head and slot 8 the eye shape. Both must show the same skin, or the face would
    // have a visible seam around the eyes.
    const glm::vec4 head = Keyed(*avatar, 6)->mMeshRenderer()->sharedMaterials.at(0)->GetColor("_SkinColor");
    const glm::vec4 eyes = Keyed(*avatar, 8)->mMeshRenderer()->sharedMaterials.at(0)->GetColor("_SkinColor");
    for (int i = 0; i < 4; ++i) {
      EXPECT_NEAR(head[i], expected[i], 1e-3) << i;
      EXPECT_NEAR(eyes[i], expected[i], 1e-3) << i;
    }
    engine::DestroyImmediate(avatar->object());
  }
}

TEST_F(HelpAssembleTest, ARefusedPartIsLoggedChangesNothingAndStillCallsBack) {
  enum class Spoil { none, emptySlot, wrongSlot, avatarGone, noFolder };
  const struct {
    const char* what;
    AssetType kind;
    std::string value;
    Spoil spoil;
    const char* logged;
    int slot;  // whose item must stay
  } cases[] = {
      {"a climbing item name", AssetType::haircut, "http://a/x,http://b/x,../g_hair_a001", Spoil::none,
       "not a plain file name", 5},
      {"a plain name that is no built-in", AssetType::haircut, "g_hair_a001", Spoil::none, "not a plain file name", 5},
      {"an empty slot", AssetType::haircut, "g_hair_a000", Spoil::emptySlot, "slot 5 is empty", 5},
      {"another updater class", AssetType::mouth, "g_mouth_a001", Spoil::wrongSlot, "slot 7 holds no TextureUpdater",
       7},
      {"the avatar gone", AssetType::haircut, "g_hair_a000", Spoil::avatarGone, "character is gone", -1},
      {"no feature folder", AssetType::haircut, "g_hair_a000", Spoil::noFolder, "no feature-bundle folder", 5},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    // Two rows expect the same message, so only lines logged after this mark count; the first
    // row's line cannot satisfy the second.
    const std::size_t mark = ConsoleMark();
    Character* avatar = NewAvatar(Sex::female);
    ASSERT_NE(avatar, nullptr);
    if (c.spoil == Spoil::emptySlot) avatar->featureUpdaters[5] = nullptr;
    // Slot 7 belongs to the mouth, so a mouth request now meets an updater of another class. The
    // slot is filled, which sets this case apart from the empty one.
    if (c.spoil == Spoil::wrongSlot) avatar->featureUpdaters[7] = avatar->featureUpdaters[5];  // the hair's
    if (c.spoil == Spoil::noFolder) vhp_clear_answer("_getCurrentFeatureSaveBundleFolder", nullptr);
    // Taken after the spoiling, so "unchanged" means unchanged from the spoiled state: the emptied
    // slot has to stay "".
    const std::vector<std::string> before = ShownBySlot(*avatar);
    BodyTypeData request;
    request._assetType = c.kind;
    request._character = engine::Ref<Character>(avatar);
    request._assetBundleName = c.value;
    request._assetBundleSaveName = Velnari::Help::GetSaveBundleName(c.value);
    request._sex = "female";
    // A counter instead of a flag, so that calling back twice fails as well as not calling back.
    int back = 0;
    request.MyHanderAssembleCharacterItemBack = [&back](const BodyTypeData&) { ++back; };
    // Started on an object of its own, which outlives the avatar.
    engine::Object& runner = engine::Object::Create("Runner");
    runner.AddComponent<InitAssembleCharacter>().StartRoutine(Velnari::Help::StartAssembleCharacter(request));
    // Destroyed after the routine was started, so the request's Ref loses its character while the
    // request is under way.
    if (c.spoil == Spoil::avatarGone) engine::DestroyImmediate(avatar->object());
    Frames(2);
    EXPECT_EQ(back, 1);
    EXPECT_TRUE(Logged(c.logged, mark)) << ConsoleText();
    // The row that destroys the avatar uses slot -1, which skips this read; `avatar` must not be
    // touched after that.
    if (c.slot >= 0) EXPECT_EQ(ShownBySlot(*avatar)[c.slot], before[c.slot]);
    if (c.spoil != Spoil::avatarGone) engine::DestroyImmediate(avatar->object());
    engine::DestroyImmediate(runner);
    // Puts back the answer that the "no feature folder" row removed, so the order of the rows does
    // not matter.
    vhp_set_answer("_getCurrentFeatureSaveBundleFolder", nullptr, store().c_str());
  }
}

}  // namespace
}  // namespace velnari_test
