// Avatars assembled from descriptions as scenes ask for them: which items
// land, which body shapes garments set, which colours reach which slot, and
// what a failure leaves behind.

#include <filesystem>
#include <fstream>
#include <functional>

#include <gmock/gmock.h>

#include "avatar/assembly/assemble_character.h"
#include "avatar/animation/character_animation_player.h"
#include "avatar/assembly/avatar_fixture.h"
#include "avatar/updaters/color_updaters.h"
#include "avatar/updaters/mesh_updaters.h"
#include "avatar/updaters/texture_updaters.h"
#include "engine/animation/spring_bone.h"
#include "engine/assets/material.h"
#include "engine/core/object.h"
#include "foundation/util/help.h"

namespace velnari_test {
namespace {

using namespace Velnari::Characters;
using testing::ElementsAre;
using testing::HasSubstr;
using testing::IsEmpty;

// Drives the manager from a written JSON file to the finished avatar, then reads results straight
// from the avatar's child objects. Assemble is the common route; tests that count frames or change
// a live avatar call the manager themselves.
class Assembly : public AvatarTest {
 protected:
  /// Assembles `json` as a NoSplit avatar; the callback's avatar, or nullptr
  /// when none came within a few frames. The host errors made up to the
  /// callback go to `heardBeforeFinish`.
  Character* Assemble(const std::string& json, CharacterType type = CharacterType::NoSplit) {
    // Every call writes the same file name, so an avatar assembled later in a test reads only the
    // newest description.
    const std::string path = WriteDescription("avatar.json", json);
    Character* finished = nullptr;
    heardBeforeFinish.clear();
    // The lambda writes to the local `finished` by reference, so the callback has to come within
    // the frames run below. A successful assembly needs two of the four.
    Manager().AssembleCharacter(path, type, [this, &finished](engine::Ref<Character> c) {
      finished = c.get();
      // Taking the errors consumes them. A test that calls TakeHostErrors after Assemble therefore
      // sees only what came after the callback, or everything if no callback came.
      heardBeforeFinish = TakeHostErrors();
    });
    Frames(4);
    return finished;
  }
  std::vector<std::string> heardBeforeFinish;
  // Both lookups are dereferenced unchecked, so `name` must be a child that MakeAvatarTemplate
  // gives a renderer. "Suit" and "EyeShape" have none.
  static engine::SkinnedMeshRenderer& Slot(Character& c, const char* name) {
    return *c.object().Find(name)->GetComponent<engine::SkinnedMeshRenderer>();
  }
  static std::string MeshOf(Character& c, const char* slot) {
    const auto& mesh = Slot(c, slot).mesh;
    return mesh ? mesh->name() : "";
  }
  // Reads the first material only, which AddSlot gives to each slot. An unset texture reads as "",
  // so comparing with an expected name fails plainly instead of crashing.
  static std::string TextureOf(Character& c, const char* slot) {
    const auto texture = Slot(c, slot).sharedMaterials[0]->GetTexture("_MainTex");
    return texture ? texture->name() : "";
  }
  // Builds one entry of the feature list. Nothing is escaped, so names, paths and colours must not
  // hold quotes or backslashes.
  static std::string Feature(int type, const std::string& name, const std::string& path = "items",
                             const std::string& color = "") {
    return R"({"type": )" + std::to_string(type) + R"(, "name": ")" + name + R"(", "path": ")" + path +
           R"(", "color": ")" + color + R"("})";
  }
  // Wraps the entries in a whole description. Gender 0 gives the female avatar and 1 the male; no
  // entries give `"feature": []`, which is a valid list and still assembles.
  static std::string Description(const std::vector<std::string>& features, int gender = 0) {
    std::string list;
    for (const auto& f : features) list += (list.empty() ? "" : ", ") + f;
    return R"({"gender": )" + std::to_string(gender) + R"(, "custom": 0, "feature": [)" + list + "]}";
  }
};

// Steps the frames by hand because Assemble runs a fixed four and would hide when the callback
// came.
TEST_F(Assembly, PutsOnTheDescribedItemsAndCallsBackOneFrameLater) {
  WriteMeshItem("items", "hair_a", true, "Velnari/Hair3D");
  WriteMeshItem("items", "head_b");
  const std::string path = WriteDescription(
      "avatar.json", Description({Feature(103, "head_b"), Feature(102, "hair_a", "items", "HSB(0, 1, 1)")}, 1));
  Character* finished = nullptr;
  int frames_to_callback = 0;
  Manager().AssembleCharacter(path, CharacterType::NoSplit, [&finished](engine::Ref<Character> c) { finished = c.get(); });
  // The limit of ten turns a callback that never comes into a failed expectation rather than an
  // endless loop.
  while (!finished && frames_to_callback < 10) {
    Frames(1);
    ++frames_to_callback;
  }
  // Frame 1 requests every feature, frame 2 calls back (and lands the swaps).
  EXPECT_EQ(frames_to_callback, 2);
  ASSERT_TRUE(finished);
  EXPECT_EQ(finished->CharacterSex, Velnari::Resources::Sex::male);
  // The finished avatar is still at the parking position when the callback hands it over; placing
  // it is up to the receiver.
  EXPECT_EQ(finished->transform().localPosition(), CharacterManager::kParking);
  EXPECT_EQ(MeshOf(*finished, "Hair"), "hair_a");
  EXPECT_EQ(MeshOf(*finished, "Head"), "head_b");
  const auto& hair = Slot(*finished, "Hair").sharedMaterials[0];
  // One colour group fills both ends of the gradient: hue 0 at full saturation and brightness is
  // red, (1, 0, 0, 1), at the start and at the end.
  EXPECT_EQ(hair->GetColor(HairColorUpdater::START_COLOR), glm::vec4(1, 0, 0, 1));
  EXPECT_EQ(hair->GetColor(HairColorUpdater::END_COLOR), glm::vec4(1, 0, 0, 1));
  EXPECT_THAT(TakeHostErrors(), testing::IsEmpty());
}

// Both requests are made before any frame runs, so neither swap has landed when the second
// arrives. The first must neither overwrite the second nor leave its instantiated copy in the
// scene.
TEST_F(Assembly, TheLaterOfTwoRequestsInOneFrameStays) {
  WriteMeshItem("items", "hair_a");
  WriteMeshItem("items", "hair_b");
  Character* avatar = Assemble(Description({}));
  ASSERT_TRUE(avatar);
  Manager().UpdateCharacterSkin(avatar, FeatureData{102, "hair_a", "items", ""}, false);
  Manager().UpdateCharacterSkin(avatar, FeatureData{102, "hair_b", "items", ""}, false);
  Frames(2);
  EXPECT_EQ(MeshOf(*avatar, "Hair"), "hair_b");
  // The mesh name alone would not show which loaded object the updater still holds, so lastObject
  // is checked too, through the MeshUpdater base.
  auto* hair = dynamic_cast<MeshUpdater*>(avatar->object().Find("Hair")->GetComponent<HairUpdater>());
  ASSERT_TRUE(hair->lastObject());
  EXPECT_EQ(hair->lastObject()->name(), "hair_b (copy)");
  EXPECT_EQ(engine::Engine::Current().FindObject("hair_a (copy)"), nullptr) << "the earlier copy is gone";
}

// Duplicates inside one description go the other way from repeated live requests: there the later
// one stays, here the first does and the second is ignored.
TEST_F(Assembly, TheFirstEntryOfATypeWins) {
  WriteMeshItem("items", "hair_a");
  WriteMeshItem("items", "hair_b");
  Character* avatar = Assemble(Description({Feature(102, "hair_a"), Feature(102, "hair_b")}));
  ASSERT_TRUE(avatar);
  EXPECT_EQ(MeshOf(*avatar, "Hair"), "hair_a");
}

// Each garment carries the same values 10, 60 and 90, all different, so a body weight tells which
// value was read and which shape received it. For "G_bottom", 90 in shape 1 means the third value.
TEST_F(Assembly, GarmentsShapeTheBodyByTheirNamesOnBothPaths) {
  const struct {
    int type;
    const char* name;
    std::vector<float> weights;  // the body's three garment shapes afterwards
  } cases[] = {
      {302, "G_top", {0, 0, 60}},    // a long top: shape 2 from the second value
      {302, "top", {10, 0, 0}},      // shape 0 from the first
      {303, "G_bottom", {0, 90, 0}},  // shape 1 from the third
      {303, "bottom", {0, 60, 0}},    // shape 1 from the second
      {305, "shoe", {0, 0, 0}},      // no change
      {305, "G_shoe", {10, 0, 0}},   // shape 0 from the first
  };
  // Each case gets a new avatar on each path, so no weight set by an earlier garment can carry
  // over into the next check.
  for (const bool older : {false, true})  // a description, or the editor's UpdateMesh at once
    for (const auto& c : cases) {
      SCOPED_TRACE(std::string(c.name) + (older ? ", older path" : ""));
      WriteGarment("items", c.name, 10, 60, 90);
      // On the older path the description is empty, and the avatar keeps its template mesh until
      // UpdateMesh below dresses it.
      Character* avatar = Assemble(Description(older ? std::vector<std::string>{} : std::vector{Feature(c.type, c.name)}));
      ASSERT_TRUE(avatar);
      const char* slot = c.type == 302 ? "Top" : c.type == 303 ? "Bottom" : "Shoes";
      // UpdateMesh gets the full path of the bundle, not the folder relative to the store that
      // descriptions use. No frame runs after it, so mesh and weights must be in place when it
      // returns.
      if (older)
        Slot(*avatar, slot).object().GetComponent<GarmentUpdater>()->UpdateMesh(store() + "/items/" + c.name, c.name, {},
                                                                                glm::vec4(1));
      // The weights are read from the body, not from the garment: the updater changes the renderer
      // its bodySkinRender points to.
      const auto& body = Slot(*avatar, "Body");
      for (std::size_t i = 0; i < 3; ++i) EXPECT_EQ(body.GetBlendShapeWeight(i), c.weights[i]) << "shape " << i;
      // WriteGarment gives the mesh the item's name plus "_mesh", so this match shows that the
      // mesh named in the garment's record was the one put on.
      EXPECT_EQ(MeshOf(*avatar, slot), std::string(c.name) + "_mesh");
    }
}

// Covers two kinds of failure: an item that loads but has no skinned renderer, and one that has no
// bundle at all. The head comes last in the list to show that the work goes on past both.
TEST_F(Assembly, AFailedFeatureIsSkippedAndTheRestLand) {
  WriteMeshItem("items", "flat_hair", /*skinned=*/false);
  WriteMeshItem("items", "head_b");
  Character* avatar = Assemble(Description({Feature(102, "flat_hair", "items", "HSB(0, 1, 1)"),
                                            Feature(104, "no_such_brows", "items", "HSB(0, 1, 1)"),
                                            Feature(103, "head_b")}));
  ASSERT_TRUE(avatar);
  EXPECT_EQ(MeshOf(*avatar, "Head"), "head_b");
  // "quad" is the mesh the template was built with, so the slot still wears what it had before the
  // request.
  EXPECT_EQ(MeshOf(*avatar, "Hair"), "quad") << "the unskinned item leaves the slot";
  EXPECT_FALSE(Slot(*avatar, "Hair").sharedMaterials[0]->HasProperty(HairColorUpdater::START_COLOR))
      << "and takes no colour";
  // One report per skipped item (the unskinned hair's as it lands, a frame
  // later), all before the finish.
  EXPECT_THAT(TakeHostErrors(), IsEmpty());
  // Hair is first in the description but second here: the absent brows bundle is noticed when the
  // item is requested, the unskinned hair only when its swap lands.
  EXPECT_THAT(heardBeforeFinish,
              ElementsAre("updateCharacterFeature item skipped => eyebrow: no bundle file items/no_such_brows",
                          "MeshUpdater::UpdateFeature SkinMeshRender is null featureType => hair"));
  // The skipped eyebrow also leaves a line in the engine's console, apart from the report sent to
  // the host.
  EXPECT_THAT(engine::Engine::Current().console().lines(),
              testing::Contains(HasSubstr("updateCharacterFeature abName is null => eyebrow")));
}

TEST_F(Assembly, EachRefusedBundleIsOneReportNamingItAndTheRestLand) {
  // Cut short, one bit flipped in the JSON chunk, and a freckle folder whose
  // head part is cut: each refused by the loader.
  WriteMeshItem("items", "hair_a", true, "Velnari/Hair3D");
  WriteMeshItem("items", "head_b");
  WriteMeshItem("items", "brows_c");
  WriteTextureItem("freckles/freckle_y", "freckle_y_head");
  // Halving the file keeps its beginning intact, so the file still opens but holds less data than
  // was written.
  const auto cut = [&](const std::string& file) {
    std::filesystem::resize_file(dir() / "store" / file, std::filesystem::file_size(dir() / "store" / file) / 2);
  };
  cut("items/hair_a");
  cut("freckles/freckle_y/freckle_y_head");
  {
    // Opening for both reading and writing keeps the existing contents. The block closes the
    // stream, so the changed byte is on disk before Assemble reads the bundle.
    std::fstream head(dir() / "store/items/head_b", std::ios::in | std::ios::out | std::ios::binary);
    constexpr std::streamoff kInsideTheJson = 40;  // past the 20 bytes of headers
    head.seekg(kInsideTheJson);
    // Flipping the top bit takes an ASCII character out of ASCII, so a quote, 0x22, becomes 0xA2.
    // The file's length does not change, so only its content can give it away.
    const char byte = static_cast<char>(head.get() ^ 0x80);
    // A file stream has one position for reading and writing, and get() has moved it past the
    // byte. Seeking again puts it back and is also required between a read and a write.
    head.seekp(kInsideTheJson);
    head.put(byte);
  }
  Character* avatar = Assemble(Description({Feature(102, "hair_a", "items", "HSB(0, 1, 1)"), Feature(103, "head_b"),
                                            Feature(104, "brows_c", "items", "HSB(0, 1, 1)"),
                                            Feature(112, "", "freckles/freckle_y", "HSB(20, 0.5, 0.5)")}));
  ASSERT_TRUE(avatar) << "the rest still assembles, and the finish comes";
  // The brows bundle is the only one left whole, and it lands although entries before and after it
  // are refused.
  EXPECT_EQ(MeshOf(*avatar, "Brows"), "brows_c");
  EXPECT_EQ(MeshOf(*avatar, "Hair"), "quad");
  const std::string bundle = "ResourceManager::LoadAsset bundle " + store() + "/";
  EXPECT_THAT(TakeHostErrors(), IsEmpty()) << "nothing after the finish";
  // The reports follow the order of the description. Only the start of each is compared, as the
  // loader's own reason comes after it. The freckle folder has no eye file either, and that adds
  // no report.
  EXPECT_THAT(heardBeforeFinish,
              ElementsAre(testing::StartsWith(bundle + "items/hair_a refused: hair_a: "),
                          testing::StartsWith(bundle + "items/head_b refused: head_b: "),
                          testing::StartsWith(bundle + "freckles/freckle_y/freckle_y_head refused: ")));
}

// A face-tracked avatar looks for "bs_" plus the item's name for certain kinds. Both variants of
// each item are on disk, so the name that lands shows which was chosen.
TEST_F(Assembly, FaceTrackedAvatarsTakeTheBsTwinsOfFaceKinds) {
  WriteMeshItem("items", "hair_a");
  WriteMeshItem("items", "bs_hair_a");
  WriteTextureItem("items", "beard_a");
  WriteTextureItem("items", "bs_beard_a");  // there, but no beard is face-tracked
  Character* avatar =
      Assemble(Description({Feature(102, "hair_a"), Feature(108, "beard_a")}), CharacterType::Memoji);
  ASSERT_TRUE(avatar);
  EXPECT_EQ(MeshOf(*avatar, "Hair"), "bs_hair_a");
  EXPECT_EQ(TextureOf(*avatar, "Beard"), "beard_a");

  // Checks the rule itself for kinds the avatar above does not wear. Being on the face is not
  // enough: beard, mouth and eyelid keep their plain names.
  const std::pair<FeatureType, bool> rule[] = {
      {FeatureType::hair, true},     {FeatureType::head, true},   {FeatureType::eyebrow, true},
      {FeatureType::eyeshape, true}, {FeatureType::glass, true},  {FeatureType::earrings, true},
      {FeatureType::headWear, true}, {FeatureType::beard, false}, {FeatureType::mouth, false},
      {FeatureType::eyelid, false},  {FeatureType::top, false},   {FeatureType::skinColor, false}};
  for (auto [type, prefixed] : rule) EXPECT_EQ(CharacterManager::CheckAddPrefixFeature(type), prefixed) << FeatureTypeName(type);
}

TEST_F(Assembly, SuitPartsComeFromTheirOwnFilesWhateverTheFolderIsCalled) {
  // The folder's own path holds "top": only the files' names may decide.
  WriteGarment("top_picks/suit_x", "suit_x_bottoms", 0, 70, 0);
  WriteGarment("top_picks/suit_x", "suit_x_tops", 80, 0, 0);
  Character* avatar = Assemble(Description({Feature(301, "", "top_picks/suit_x")}));
  ASSERT_TRUE(avatar);
  EXPECT_EQ(MeshOf(*avatar, "Top"), "suit_x_tops_mesh");
  EXPECT_EQ(MeshOf(*avatar, "Bottom"), "suit_x_bottoms_mesh");
  // Neither file name starts with "G_", so the plain rules apply: the top's first value, 80, goes
  // to shape 0, and the bottom's second, 70, to shape 1.
  EXPECT_EQ(Slot(*avatar, "Body").GetBlendShapeWeight(0), 80);
  EXPECT_EQ(Slot(*avatar, "Body").GetBlendShapeWeight(1), 70);
}

// The files exist just outside the store, so the refusal has to come from the check of the path
// and not from a failed lookup.
TEST_F(Assembly, APartsFolderThatClimbsOutOfTheFeatureFolderIsRefused) {
  // A whole suit beside the feature folder, which ".." would reach.
  WriteGarment("../beside/suit_x", "suit_x_tops", 80, 0, 0);
  WriteGarment("../beside/suit_x", "suit_x_bottoms", 0, 70, 0);
  Character* avatar = Assemble(Description({Feature(301, "", "../beside/suit_x")}));
  ASSERT_TRUE(avatar) << "the rest of the avatar still lands";
  EXPECT_NE(MeshOf(*avatar, "Top"), "suit_x_tops_mesh");
  EXPECT_THAT(heardBeforeFinish, ElementsAre("updateCharacterFeature item skipped => suit: refused folder "
                                             "\"../beside/suit_x\": not a path of plain names"));
  // ".." is refused after a plain first name as well, and so is an empty folder. Both are sent to
  // the avatar that is already live.
  for (const char* path : {"suit/../../beside/suit_x", ""}) {
    // The optional tells a callback that never came (empty) from one that reported failure
    // (false). No frame runs before the check, so the refusal must call back at once.
    std::optional<bool> heard;
    Manager().UpdateCharacterFeature(avatar, FeatureData{301, "", path, ""}, false,
                                     [&heard](bool success) { heard = success; });
    EXPECT_EQ(heard, std::optional<bool>(false)) << "a refused folder still calls back: " << path;
  }
}

TEST_F(Assembly, FreckleAndTattooPartsComeFromTheirOwnFilesWhateverTheFolderIsCalled) {
  const struct {
    int type;
    const char* slot;
    const char* item;  // the folder's name and its files' prefix
    const char* eyeRecord;
    // The two updaters are different types, so each case brings its own function to reach its eye
    // part. The result is an engine::Asset pointer, which is enough to read the name.
    std::function<const engine::Asset*(engine::Object&)> eyeItem;  // what the eye part holds
  } cases[] = {
      {112, "Freckle", "freckle_x", "EyeFreckleAsset",
       [](engine::Object& slot) -> const engine::Asset* {
         return slot.GetComponent<HeadFreckleUpdater>()->eyePartUpdater->item().get();
       }},
      {113, "HeadTattoo", "tattoo_x", "EyeTattooAsset",
       [](engine::Object& slot) -> const engine::Asset* {
         return slot.GetComponent<HeadTattooUpdater>()->eyePartUpdater->item().get();
       }},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.slot);
    // The folder's own path holds "head" and "eye": only the files' names may decide.
    const std::string item = c.item;
    const std::string folder = "head_eye_picks/" + item;
    WriteTextureItem(folder, item + "_head");
    BundleBuilder eye;
    // The image is named with "_eye_0" and the record with "_eye", so the name checked at the end
    // can only be the record's.
    eye.AddImage(item + "_eye_0", SolidPng(2, 2, 90, 60, 40));
    // The record's type string must be one of the names AvatarTest registers. Its textures field
    // refers to the image above by name.
    eye.json()["scenes"][0]["extras"] = {
        {"data", Json::array({Json{{"name", item + "_eye"},
                                   {"type", c.eyeRecord},
                                   {"fields", {{"textures", Json::array({Json{{"texture", item + "_eye_0"}}})}}}}})}};
    WriteBundle(folder + "/" + item + "_eye", eye);
    // A folder item has an empty name and gives only its path; the parts inside are told apart by
    // the "_head" and "_eye" ends of their file names.
    Character* avatar = Assemble(Description({Feature(c.type, "", folder, "HSB(20, 0.5, 0.5)")}));
    ASSERT_TRUE(avatar);
    EXPECT_EQ(TextureOf(*avatar, c.slot), item + "_head");
    const engine::Asset* eye_item = c.eyeItem(*avatar->object().Find(c.slot));
    ASSERT_TRUE(eye_item) << "the eye part holds nothing";
    EXPECT_EQ(eye_item->name(), item + "_eye");
  }
}

TEST_F(Assembly, ColoursReachTheirSlots) {
  WriteMeshItem("items", "hair_a", true, "Velnari/Hair3D");
  WriteMeshItem("items", "head_b");
  WriteMeshItem("items", "brows");
  // The expected colour goes through the same conversion as the avatar's, so the check is about
  // which slot is reached and not about the conversion itself.
  const glm::vec4 skin = Velnari::Help::HSB2RGB("HSB(20, 0.3, 0.9)");
  Character* avatar = Assemble(Description({Feature(101, "", "", "HSB(20, 0.3, 0.9)"), Feature(103, "head_b"),
                                            Feature(104, "brows", "items", "HSB(240, 1, 0.5)"),
                                            Feature(102, "hair_a", "items", "HSB(0, 1, 1), HSB(120,1,1)")}));
  ASSERT_TRUE(avatar);
  Frames(1);
  EXPECT_EQ(Slot(*avatar, "Body").sharedMaterials[0]->GetColor("_SkinColor"), skin);
  // The head's own entry has no colour, so the skin tone must come from the entry of type 101,
  // which was applied to the body.
  EXPECT_EQ(Slot(*avatar, "Head").sharedMaterials[0]->GetColor("_SkinColor"), skin) << "read back from the body";
  const auto& brows = Slot(*avatar, "Brows").sharedMaterials[0];
  // Hue 240 is blue, and brightness 0.5 halves it: (0, 0, 0.5). The single colour fills both ends
  // of the brows.
  EXPECT_EQ(brows->GetColor("_Color"), glm::vec4(0, 0, 0.5f, 1));
  EXPECT_EQ(brows->GetColor("_EndColor"), glm::vec4(0, 0, 0.5f, 1));
  const auto& hair = Slot(*avatar, "Hair").sharedMaterials[0];
  // Two groups give the two ends of the hair: hue 0 is red for the main colour, hue 120 green for
  // the end. Spaces inside a group do not matter.
  EXPECT_EQ(hair->GetColor("_MainColor"), glm::vec4(1, 0, 0, 1));
  EXPECT_EQ(hair->GetColor("_EndColor"), glm::vec4(0, 1, 0, 1));

  // Three groups give white at both ends.
  Manager().UpdateCharacterFeatureColor(avatar, {114, "", "", "HSB(0,1,1) HSB(0,1,1) HSB(0,1,1)"}, false);
  // No frame runs after the request, so a change of colour alone must reach the material at once,
  // without waiting for a mesh swap.
  EXPECT_EQ(hair->GetColor("_MainColor"), glm::vec4(1));
  EXPECT_EQ(hair->GetColor("_EndColor"), glm::vec4(1));
}

// Both avatars are copied from the same female template. If copies shared a material, the second
// colour would overwrite the first, and it would show in the template too.
TEST_F(Assembly, EachAvatarHasMaterialsOfItsOwn) {
  Character* first = Assemble(Description({Feature(101, "", "", "HSB(0, 1, 1)")}));
  Character* second = Assemble(Description({Feature(101, "", "", "HSB(120, 1, 1)")}));
  ASSERT_TRUE(first && second);
  EXPECT_EQ(Slot(*first, "Body").sharedMaterials[0]->GetColor("_SkinColor"), glm::vec4(1, 0, 0, 1));
  EXPECT_EQ(Slot(*second, "Body").sharedMaterials[0]->GetColor("_SkinColor"), glm::vec4(0, 1, 0, 1));
  // The template itself must not have gained the property, or later copies would start out with an
  // earlier avatar's skin colour.
  const engine::Object& original = Manager().newFemaleTemplate.get()->root();
  EXPECT_FALSE(original.Find("Body")->GetComponent<engine::SkinnedMeshRenderer>()->sharedMaterials[0]->HasProperty(
      "_SkinColor"));
}

// In each case the callback stays silent, so the errors are not taken inside Assemble and can be
// read here. Exactly one report is expected per case.
TEST_F(Assembly, FailuresBeforeTheFeaturesCallNobodyBackAndTellTheHostWhy) {
  const std::string file = (dir() / "avatar.json").string();
  const struct {
    const char* why;
    std::string json;
    CharacterType type;
    std::string host;  // the one report, in full or its start
  } cases[] = {
      {"not JSON", "{oops", CharacterType::NoSplit,
       "CharacterManager::AssembleCharacter " + file + " parse error: [json.exception.parse_error"},
      {"empty", "", CharacterType::NoSplit,
       "CharacterManager::AssembleCharacter " + file + " cannot be read or is empty"},
      {"no feature list", R"({"gender": 0})", CharacterType::NoSplit,
       "CharacterManager::AssembleCharacter " + file + " has no feature list"},
      {"a list of another kind", R"({"gender": 0, "feature": {}})", CharacterType::NoSplit,
       "CharacterManager::AssembleCharacter " + file + " parse error: feature: expected a list"},
      {"no template pair", Description({}), CharacterType::None,
       "CharacterManager::AssembleCharacter " + file + ": no avatar template for it"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.why);
    EXPECT_EQ(Assemble(c.json, c.type), nullptr);
    EXPECT_THAT(TakeHostErrors(), ElementsAre(testing::StartsWith(c.host)));
  }
  // Copies are named after their template plus "(copy)". Finding none shows that an avatar made
  // before a failure was noticed was destroyed again.
  EXPECT_EQ(engine::Engine::Current().FindObject("female (copy)"), nullptr) << "no copy is left parked";

  // With no path and no callback the manager must still report, and must not try to call the null
  // function.
  Manager().AssembleCharacter("", CharacterType::NoSplit, nullptr);
  EXPECT_THAT(TakeHostErrors(), ElementsAre("CharacterManager::AssembleCharacter no description file given"));
  EXPECT_NE(Assemble(Description({})), nullptr) << "an empty list is no failure";
  EXPECT_THAT(TakeHostErrors(), IsEmpty());
}

// Uses the overload that takes an existing avatar and parsed data. FromJson accepts a description
// without a list, so the error appears only when the features are applied.
TEST_F(Assembly, ADescriptionListlessOnALiveAvatarIsReported) {
  Character* avatar = Manager().CreateNewCharacter(Velnari::Resources::Sex::female);
  ASSERT_TRUE(avatar);
  bool finished = false;
  Manager().AssembleCharacter(avatar, CharacterData::FromJson(R"({"gender": 0})"),
                              [&](engine::Ref<Character>) { finished = true; });
  Frames(3);
  EXPECT_FALSE(finished);
  EXPECT_THAT(TakeHostErrors(), ElementsAre("updateCharacterFeature featureDataLst is null"));
  // The caller made this avatar, so a failed assembly must leave it in the scene, unlike the copy
  // the manager makes for itself.
  EXPECT_NE(engine::Engine::Current().FindObject("female (copy)"), nullptr) << "an avatar not parked for it stays";
}

TEST_F(Assembly, LiveListReadsDestroyedAvatarsAsAbsent) {
  CharacterManager& manager = Manager();
  Character* a = manager.CreateNewCharacter(Velnari::Resources::Sex::female);
  Character* b = manager.CreatePhotoBoothCharacter(Velnari::Resources::Sex::male);
  ASSERT_TRUE(a && b);
  EXPECT_EQ(b->CharacterSex, Velnari::Resources::Sex::male);
  manager.AddCharacter(a);
  manager.AddCharacter(b);
  // The destroyed avatar's entry stays in the list, and the frame lets the destruction finish.
  // ClearCharacters must then pass over that entry and still destroy the other.
  engine::Destroy(a->object());
  Frames(1);
  manager.ClearCharacters();  // skips the destroyed one
  Frames(1);
  ASSERT_TRUE(manager.characters());
  EXPECT_EQ(manager.characters()->size(), 2u) << "the list keeps its entries";
  for (const auto& entry : *manager.characters()) EXPECT_FALSE(entry);

  // The held reference matters here: calling Manager() again would find this template unlinked and
  // fill all of them anew.
  manager.newFemaleTemplate.reset();
  EXPECT_EQ(manager.CreateNewCharacter(Velnari::Resources::Sex::female), nullptr);
}

// The types run in three blocks packed one after another: 101 to 113 lose 101, the 200s lose 188
// and the 300s lose 284, so 307 lands in 23. Hair colour, 114, is placed last, in 24. Unknown
// types fall back to 0, which is also the slot of 101.
TEST(AssembleCharacterSlots, MapFeatureTypesToTheTable) {
  ::AssembleCharacter slots;
  const std::pair<int, int> cases[] = {{101, 0}, {113, 12}, {201, 13}, {204, 16}, {301, 17},
                                       {307, 23}, {114, 24}, {999, 0}, {0, 0}};
  for (auto [type, slot] : cases) EXPECT_EQ(slots.GetCharacterFeatureIndex(static_cast<FeatureType>(type)), slot) << type;
  // A new component has an empty table, and the lookup must answer null instead of reading past
  // its end.
  EXPECT_EQ(slots.GetFeatureUpdater(FeatureType::hair), nullptr) << "no table";
}

// Tests of the Character component itself, mostly with templates altered before the avatar is
// copied from them.
class CharacterRoot : public AvatarTest {};

TEST_F(CharacterRoot, SpringBonesTakeTheLaterCall) {
  std::shared_ptr<engine::Template> avatar = MakeAvatarTemplate("springy");
  avatar->root().Find("Hair")->AddComponent<engine::SpringBone>();
  // Manager() fills the templates first and this then replaces one. Later calls find it linked and
  // leave it alone.
  Manager().newFemaleTemplate = avatar;
  Character* c = Manager().CreateNewCharacter(Velnari::Resources::Sex::female);
  ASSERT_EQ(c->springBones().size(), 1u);
  engine::SpringBone& bone = *c->springBones()[0];

  c->SetSpringBoneEnable(false);
  EXPECT_FALSE(bone.enabled()) << "off at once";
  c->SetSpringBoneEnable(true);
  EXPECT_FALSE(bone.enabled()) << "on only a frame later";
  Frames(1);
  EXPECT_TRUE(bone.enabled());

  c->SetSpringBoneEnable(false);
  c->SetSpringBoneEnable(true);
  // The last call must also cancel the switch-on still waiting from the line before. Two frames
  // are run, one more than a switch-on needs, to show that it never arrives.
  c->SetSpringBoneEnable(false);  // a capture must not run with springs on
  Frames(2);
  EXPECT_FALSE(bone.enabled());
}

TEST_F(CharacterRoot, OutlineFollowsTheParentsScale) {
  Character* c = Manager().CreateNewCharacter(Velnari::Resources::Sex::female);
  EXPECT_FLOAT_EQ(c->outlineWidth(), 0.004f);
  engine::Object& parent = engine::Object::Create("Stage");
  parent.transform().SetLocalScale({2, 1, 1});
  // The avatar must keep its local scale for the parent's factor to count: 0.004 times 2 is 0.008.
  // Only x is scaled, so that is the axis the width follows.
  c->object().SetParent(&parent, false);
  EXPECT_FLOAT_EQ(c->outlineWidth(), 0.008f);
}

// References set inside a template must point to the matching parts of the copied avatar, and a
// further player made from that one must carry them along.
TEST_F(CharacterRoot, AnimationPlayerCopiesKeepTheirFields) {
  std::shared_ptr<engine::Template> avatar = MakeAvatarTemplate("animated");
  engine::Object& body = *avatar->root().Find("Body");
  auto& head = body.AddComponent<engine::Animation>();
  auto& player = body.AddComponent<CharacterAnimationPlayer>();
  player.headAnimation = engine::Ref<engine::Animation>(&head);
  avatar->root().GetComponent<Character>()->animationPlayer = engine::Ref<CharacterAnimationPlayer>(&player);
  Manager().newFemaleTemplate = avatar;
  Character* c = Manager().CreateNewCharacter(Velnari::Resources::Sex::female);

  CharacterAnimationPlayer* copy = c->CreateAnimationPlayer();
  ASSERT_TRUE(copy);
  EXPECT_NE(copy, c->animationPlayer.get());
  // The new player is a second component on the same object as the first, not a new object.
  EXPECT_EQ(&copy->object(), &c->animationPlayer->object());
  EXPECT_EQ(copy->headAnimation.get(), c->animationPlayer->headAnimation.get());
  // The animation must be the one on this avatar's own body; a reference still pointing into the
  // template would fail here.
  EXPECT_EQ(copy->headAnimation.get(), c->object().Find("Body")->GetComponent<engine::Animation>());
}

}  // namespace
}  // namespace velnari_test
