// The user's avatar in the editor: which map it starts from, that it
// completes once, what it saves, and how it looks.

#include <fstream>
#include <iostream>
#include <sstream>

#include <gmock/gmock.h>

#include "avatar/editor/editor_fixture.h"
#include "avatar/updaters/eye_shape_updater.h"
#include "avatar/updaters/mesh_updaters.h"
#include "avatar/updaters/texture_updaters.h"
#include "engine/assets/material.h"
#include "engine/assets/template.h"
#include "engine/render/render_texture.h"
#include "engine/render/renderer_components.h"
#include "engine/storage/preferences.h"
#include "foundation/framework/bundle_cache.h"
#include "foundation/util/help.h"
#include "support/golden.h"
#include "support/picture_checks.h"
#include "support/preview_look.h"

namespace velnari_test {
namespace {

namespace fs = std::filesystem;
using namespace Velnari::Characters;
using ::testing::ElementsAre;
using ::testing::Pair;

// Puts selections into the preferences or a saved profile, creates an avatar of one sex, runs its
// InitAssembleCharacter and checks the meshes, textures, preferences and files that result.
// Updaters are reached through Keyed by the slot numbers below and read for the mesh or material
// they ended up with. The behaviour cases come first; the last one draws the avatar and judges
// each part by the pixels that change when it is hidden. Preferences outlive an avatar within a
// test, so a loop whose turns need a known start calls DeleteAll first.
constexpr int kHairSlot = 5, kMouthSlot = 7, kEyeShapeSlot = 8, kFemaleLashSlot = 10;

// Copies the whole stream buffer into a string. A file that cannot be opened gives an empty
// string, so a missing file shows up as a failed comparison and not as an exception.
std::string ReadFile(const fs::path& file) {
  std::ostringstream text;
  text << std::ifstream(file).rdbuf();
  return text.str();
}

using InitAssembleCharacterTest = EditorTest;

// The saved female profile names g_hair_a001 while the default map leads to g_hair_a000, so the
// mesh at the end tells which of the two was used.
TEST_F(InitAssembleCharacterTest, ASexChoiceStartsFromTheDefaultMapOfTheTemplatesSexAndConsumesTheChoice) {
  const std::string saved_hair = Item("female", "hair", "g_hair_a001");
  WriteProfile(R"({"femalehead":"g_head_a","femalehaircut":")" + saved_hair + R"("})");
  for (const Sex sex : {Sex::female, Sex::male}) {
    SCOPED_TRACE(std::string(Velnari::Resources::SexName(sex)));
    // Stored again for each sex, because the assembly sets the choice back to "0". The value does
    // not say which sex is meant; that comes from the template.
    Store({{"is_From_Sex", "1"}});
    Character* avatar = NewAvatar(sex);
    ASSERT_NE(avatar, nullptr);
    EXPECT_EQ(AssembleSelf(*avatar), 1);
    const Velnari::ProfileMap defaults =
        sex == Sex::female ? Velnari::Help::getDefaultFemaleDict() : Velnari::Help::getDefaultMaleDict();
    for (const auto& [key, value] : defaults.entries()) EXPECT_EQ(engine::Prefs().GetString(key), value) << key;
    EXPECT_EQ(engine::Prefs().GetString("is_From_Sex"), "0");
    EXPECT_EQ(MeshOf(Keyed(*avatar, kHairSlot)), sex == Sex::female ? "g_hair_a000" : "b_hair_a024");
    engine::DestroyImmediate(avatar->object());
  }
}

// The female hair is only in the profile and the male hair only in the preferences, so each mesh
// shows where its value came from.
TEST_F(InitAssembleCharacterTest, TheSavedMapOfTheTemplatesSexIsCopiedInAndOneOfTheOtherSexIsNot) {
  const std::string saved_hair = Item("female", "hair", "g_hair_a001");
  const std::string stored_hair = Item("male", "hair", "b_hair_a025");
  WriteProfile(R"({"femalehead":"g_head_a","femalehaircut":")" + saved_hair + R"("})");
  Store({{"malehaircut", stored_hair}});
  // The male row has to run first. The female turn copies "femalehead" into the preferences, where
  // it stays, and a male turn after it would find the key and fail its check for false.
  const struct {
    Sex sex;
    const char* hair;   // the mesh the hair shows after
    bool copied;        // the saved map reached the store
  } cases[] = {{Sex::male, "b_hair_a025", false}, {Sex::female, "g_hair_a001", true}};
  for (const auto& c : cases) {
    SCOPED_TRACE(std::string(Velnari::Resources::SexName(c.sex)));
    Character* avatar = NewAvatar(c.sex);
    ASSERT_NE(avatar, nullptr);
    EXPECT_EQ(AssembleSelf(*avatar), 1);
    // "femalehead" is given only in the profile, so finding it among the preferences proves the
    // copy.
    EXPECT_EQ(engine::Prefs().HasKey("femalehead"), c.copied);
    EXPECT_EQ(MeshOf(Keyed(*avatar, kHairSlot)), c.hair);
    engine::DestroyImmediate(avatar->object());
  }
  EXPECT_EQ(engine::Prefs().GetString("malehaircut"), stored_hair) << "the male keys were left as they were";
}

TEST_F(InitAssembleCharacterTest, TheCompletionRunsOnceAfterTheLastPartOrNextFrameWithNothingToApply) {
  const std::string hair = Item("female", "hair", "g_hair_a001");
  const std::string shape = Item("female", "eyeshape", "g_eyep_b");
  // The first row must put its parts in before the completion, the second has no part to wait for,
  // and the third must pass over two unusable slots and still complete once.
  const struct {
    const char* what;
    Sex sex;
    std::vector<std::pair<std::string, std::string>> stored;
    bool spoilSlots;  // the hair slot empty, the mouth slot holding the hair's updater
  } cases[] = {
      {"three parts", Sex::female, {{"femaleeyeshape", shape}, {"femalehaircut", hair}, {"femalemouth", "g_mouth_a001"}},
       false},
      {"nothing stored", Sex::male, {}, false},
      {"an empty and a wrong slot", Sex::female, {{"femalehaircut", hair}, {"femalemouth", "g_mouth_a001"}}, true},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    // The rows share one set of preferences, and the second row relies on finding none.
    engine::Prefs().DeleteAll();
    Store(c.stored);
    Character* avatar = NewAvatar(c.sex);
    ASSERT_NE(avatar, nullptr);
    if (c.spoilSlots) {
      // The mouth slot takes the hair's updater before the hair slot is emptied; in the other
      // order it would receive null as well.
      avatar->featureUpdaters[kMouthSlot] = avatar->featureUpdaters[kHairSlot];
      avatar->featureUpdaters[kHairSlot] = nullptr;
    }
    const std::size_t mark = ConsoleMark();
    int done = 0;
    std::string hair_then, eyes_then;
    // The mesh and the eye shape are noted inside the callback, not after the frames, so a
    // completion that ran ahead of the parts would be caught. The callback holds references to
    // this turn's locals, so it must not run after the turn ends.
    avatar->object().GetComponent<InitAssembleCharacter>()->StartAssembleSelfCharacter([&] {
      ++done;
      hair_then = MeshOf(Keyed(*avatar, kHairSlot));
      auto* eyes = dynamic_cast<EyeShapeUpdater*>(Keyed(*avatar, kEyeShapeSlot));
      eyes_then = eyes && eyes->lastObject ? eyes->lastObject->name() : "";
    });
    EXPECT_EQ(done, 0) << "not inside the call";
    Frames(1);  // every part, or the completion alone, waits one frame
    EXPECT_EQ(done, 1);
    // Three more frames give a second completion the time to show itself.
    Frames(3);
    EXPECT_EQ(done, 1) << "once";
    // Only the first row stores three keys, so the size picks out the row whose parts can be
    // checked.
    if (c.stored.size() == 3) {
      EXPECT_EQ(hair_then, "g_hair_a001") << "the parts were in when it ran";
      EXPECT_THAT(eyes_then, ::testing::HasSubstr("g_eyep_b"));
    }
    if (c.spoilSlots) {
      EXPECT_TRUE(Logged("slot 5 is empty", mark));
      EXPECT_TRUE(Logged("slot 7 holds no TextureUpdater", mark));
    }
    engine::DestroyImmediate(avatar->object());
  }
}

// No frame runs between the two starts, so the first assembly is still waiting when the second
// replaces its callback.
TEST_F(InitAssembleCharacterTest, AnAssemblyStartedAgainBeforeItEndsCompletesOnceAfterTheNewParts) {
  for (const bool empty_again : {false, true}) {
    SCOPED_TRACE(empty_again ? "again with nothing to apply" : "again with a part");
    engine::Prefs().DeleteAll();
    Store({{"femalehaircut", Item("female", "hair", "g_hair_a001")}, {"femalemouth", "g_mouth_a001"}});
    Character* avatar = NewAvatar(Sex::female);
    ASSERT_NE(avatar, nullptr);
    auto* assembler = avatar->object().GetComponent<InitAssembleCharacter>();
    int first = 0, second = 0;
    assembler->StartAssembleSelfCharacter([&first] { ++first; });
    // Either the second start finds no keys at all, or it finds a new hair key beside the mouth
    // key that was stored before.
    if (empty_again) engine::Prefs().DeleteAll();
    else Store({{"femalehaircut", Item("female", "hair", "g_hair_a002")}});
    assembler->StartAssembleSelfCharacter([&second] { ++second; });
    Frames(4);
    EXPECT_EQ(first, 0) << "its callback was replaced";
    EXPECT_EQ(second, 1);
    // With nothing to apply the second time, the hair of the first start still arrives,
    // g_hair_a001; otherwise the later choice wins, g_hair_a002. Only the callback of the first
    // start is lost.
    EXPECT_EQ(MeshOf(Keyed(*avatar, kHairSlot)), empty_again ? "g_hair_a001" : "g_hair_a002");
    engine::DestroyImmediate(avatar->object());
  }
}

TEST_F(InitAssembleCharacterTest, SavingWritesTheTemplatesSexKindByKindEachBeforeItsColour) {
  // Stored out of order on purpose: the colours come before their kinds. The male key and
  // "femalesuitcolor_other" must not be saved, while the skin colour must be, although no
  // "femaleskin" is stored with it.
  Store({{"femalehaircutcolor", "RGBA(0.392, 0.271, 0.188, 1.000)"},
         {"femaleskincolor", "RGBA(0.988, 0.820, 0.827, 1.000)"},
         {"femalehaircut", "g_hair_a000"},
         {"malehead", "b_head_a"},
         {"femaletop", "http://i/t,http://a/t,g_top_a001"},
         {"femalesuitcolor_other", "RGBA(1.000, 1.000, 1.000, 1.000)"}});
  Character* avatar = NewAvatar(Sex::female);
  ASSERT_NE(avatar, nullptr);
  const Velnari::ProfileMap saved = avatar->object().GetComponent<InitAssembleCharacter>()->SaveCharacterJson();
  // ElementsAre also checks the order: the top, then the haircut followed by its colour, then the
  // skin colour.
  EXPECT_THAT(saved.entries(), ElementsAre(Pair("femaletop", "http://i/t,http://a/t,g_top_a001"),
                                           Pair("femalehaircut", "g_hair_a000"),
                                           Pair("femalehaircutcolor", "RGBA(0.392, 0.271, 0.188, 1.000)"),
                                           Pair("femaleskincolor", "RGBA(0.988, 0.820, 0.827, 1.000)")));
  // The text must match exactly, order included. The raw strings need the delimiter j because the
  // colours contain a closing parenthesis followed by a quote, which would end a plain raw string.
  EXPECT_EQ(ReadFile(user() / "Character.json"),
            R"j({"femaletop":"http://i/t,http://a/t,g_top_a001","femalehaircut":"g_hair_a000",)j"
            R"j("femalehaircutcolor":"RGBA(0.392, 0.271, 0.188, 1.000)",)j"
            R"j("femaleskincolor":"RGBA(0.988, 0.820, 0.827, 1.000)"})j");
}

// ---- what is drawn ----

// The avatar preview's look, and a view of the face and upper body.
constexpr int kFaceView = 480;
constexpr glm::dvec3 kFaceAndShoulders{0, -0.12, -1.4};  // the camera, from the head's centre
/// A pixel that changes by more than this when a part is hidden is drawn by it.
constexpr int kChanged = 12;
/// A pixel in a colour's hue (degrees) and at least this share of its saturation.
constexpr float kHueNear = 20;
// For a colour of saturation 0.8, a pixel needs at least 0.4.
constexpr float kSaturationShare = 0.5f;
/// The share of a part's pixels that must show its colour, half of what
/// was measured (the test prints it): the hair 0.97, the lids 0.91 and the
/// lashes, thin strokes whose edges mix with the eye and the lid, 0.40. In
/// the template's own colours each shows 0.
constexpr double kEnoughHair = 0.48, kEnoughLids = 0.45, kEnoughLashes = 0.2;

/// The pixels `part` draws uncovered: those that change when it is hidden.
std::vector<glm::ivec2> DrawnBy(const Image& shown, const Image& hidden) {
  // Only the first channel of the difference picture is read, and the limit is strict: 12 is not
  // counted, 13 is. Where another part covers this one, hiding it changes nothing, so those pixels
  // stay out.
  const Image changes = Compare(shown, hidden).picture;
  std::vector<glm::ivec2> pixels;
  for (int y = 0; y < changes.height; ++y)
    for (int x = 0; x < changes.width; ++x)
      if (changes.at(x, y)[0] > kChanged) pixels.push_back({x, y});
  return pixels;
}

/// The share of `pixels` in the hue of `colour`, about as saturated.
double InColour(const Image& picture, const std::vector<glm::ivec2>& pixels, glm::vec3 colour) {
  const auto [hue, saturation] = HueSaturation(colour);
  int count = 0;
  for (const glm::ivec2 p : pixels) {
    const auto [h, sat] = HueSaturation(Rgb(picture.at(p.x, p.y)));
    // Adds one only when both tests hold. The saturation test keeps out nearly grey pixels, whose
    // hue says little about the colour they were painted in.
    count += HueTurn(h, hue) <= kHueNear && sat >= saturation * kSaturationShare;
  }
  // A part that draws nothing gets the share 0, which avoids a division by zero and fails every
  // threshold above.
  return pixels.empty() ? 0 : double(count) / double(pixels.size());
}

TEST_F(InitAssembleCharacterTest, AHaircutEyeShapeAndLashChosenByKeyShowInTheirColours) {
  // Colours far apart in hue and far from the template's own.
  constexpr const char* kHair = "RGBA(0.150, 0.700, 0.200, 1.000)";   // green
  constexpr const char* kLash = "RGBA(0.850, 0.100, 0.750, 1.000)";   // magenta
  constexpr const char* kSkin = "RGBA(0.300, 0.550, 0.800, 1.000)";   // blue: the eye shape wears it
  const std::string hair = Item("female", "hair", "g_hair_a001");
  WriteProfile(R"j({"femalehead":"g_head_a","femalehaircut":")j" + hair + R"j(","femalehaircutcolor":")j" + kHair +
               R"j(","femaleeyeshape":")j" + Item("female", "eyeshape", "g_eyep_b") + R"j(","femaleeyelash":")j" +
               Item("female", "eyelash", "g_eyelash01") + R"j(","femaleeyelashcolor":")j" + kLash +
               R"j(","femaleskincolor":")j" + kSkin + R"j("})j");
  Character* avatar = NewAvatar(Sex::female);
  ASSERT_NE(avatar, nullptr);
  avatar->SetSpringBoneEnable(false);  // so that nothing moves between two pictures
  ASSERT_EQ(AssembleSelf(*avatar), 1);

  // The hair renderer draws the chosen item's own mesh.
  auto* hair_slot = dynamic_cast<HairUpdater*>(Keyed(*avatar, kHairSlot));
  auto* eyes = dynamic_cast<EyeShapeUpdater*>(Keyed(*avatar, kEyeShapeSlot));
  // Stops the test here, since the lines below go through these pointers.
  ASSERT_TRUE(hair_slot && eyes && eyes->EyeLashSkinRender && eyes->mMeshRenderer());
  // Loads the template from the bundle name derived from the saved hair value, to have the item's
  // own mesh to compare with the one in the slot.
  auto chosen = Velnari::DIradi::ResourceManager::instance().LoadAsset<engine::Template>(
      (store() / Velnari::Help::GetSaveBundleName(hair)).string(), "g_hair_a001");
  ASSERT_NE(chosen, nullptr);
  EXPECT_EQ(hair_slot->mMeshRenderer()->mesh, chosen->root().GetComponent<engine::SkinnedMeshRenderer>()->mesh);
  EXPECT_THAT(eyes->lastObject->name(), ::testing::HasSubstr("g_eyep_b"));
  ASSERT_NE(eyes->EyeLashSkinRender->sharedMaterials.at(0)->GetTexture("_MainTex"), nullptr);
  EXPECT_EQ(eyes->EyeLashSkinRender->sharedMaterials.at(0)->GetTexture("_MainTex")->name(), "g_eyelash01");

  // Drawn as the avatar preview draws it; the template's glasses would
  // tint the lids, so they are hidden.
  preview::AddKeyLight();
  engine::Camera& camera = AddCamera("Camera", {0, 0, 0});
  preview::Frame(camera);
  auto view = std::make_shared<engine::RenderTexture>("view", kFaceView, kFaceView);
  camera.targetTexture = view;
  Keyed(*avatar, 11)->mMeshRenderer()->SetEnabled(false);
  avatar->object().transform().SetPosition({0, 0, 0});
  avatar->object().transform().SetLocalEulerAngles(preview::kFacingTheCamera);
  Frames(1);
  auto* head = Keyed(*avatar, 6)->mMeshRenderer();
  // The centre follows the position and rotation set above, so the camera is placed after them. A
  // head centred at (0, 1.5, 0) puts it at (0, 1.38, -1.4).
  camera.object().transform().SetPosition(head->worldBounds().center() + kFaceAndShoulders);
  // Runs a frame before reading, so that a renderer switched on or off just before is reflected in
  // the texture.
  auto shoot = [&] {
    Frames(1);
    return Read(*view);
  };
  const Image picture = shoot();
  const fs::path review = WriteForReview("editor_key_dictionary_face", picture);

  const struct {
    const char* part;
    engine::MeshRenderer* renderer;
    const char* colour;
    double enough;
  } parts[] = {
      {"the hair", hair_slot->mMeshRenderer(), kHair, kEnoughHair},
      {"the lashes", eyes->EyeLashSkinRender.get(), kLash, kEnoughLashes},
      {"the lids", eyes->mMeshRenderer(), kSkin, kEnoughLids},
  };
  // One part is hidden at a time and shown again before the next, so each difference from the full
  // picture belongs to that part alone.
  for (const auto& p : parts) {
    p.renderer->SetEnabled(false);
    const std::vector<glm::ivec2> pixels = DrawnBy(picture, shoot());
    p.renderer->SetEnabled(true);
    // The colour is judged in the full picture; the difference only says which pixels to look at.
    const double share = InColour(picture, pixels, Velnari::Help::StringTOColol(p.colour));
    std::cout << p.part << ": " << pixels.size() << " pixels, " << share << " in its colour\n";
    // Checked apart from the share, which would be 0 both for a part that is not drawn and for one
    // drawn in the wrong colour.
    EXPECT_GT(pixels.size(), 0u) << p.part << " is not drawn; see " << review.string();
    EXPECT_GE(share, p.enough) << p.part << "; see " << review.string();
  }
}

}  // namespace
}  // namespace velnari_test
