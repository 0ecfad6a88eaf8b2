// Another user's avatar, both side by side, a migrated profile, and the
// eye shape's eyelash request: the paths that reach past the user's own map.

#include <velnari_host_plugin.h>

#include <chrono>
#include <fstream>

#include <gmock/gmock.h>

#include "avatar/assembly/character_manager.h"
#include "avatar/editor/assemble_double_character.h"
#include "avatar/editor/down_load_other_charater_bundles.h"
#include "avatar/editor/init_assemble_character.h"
#include "avatar/editor/init_characer.h"
#include "avatar/editor/other_init_assemble_character.h"
#include "avatar/editor/other_profile_fetch.h"
#include "avatar/editor/editor_fixture.h"
#include "avatar/updaters/eye_shape_updater.h"
#include "avatar/updaters/mesh_updaters.h"
#include "catalogue_server.h"
#include "engine/assets/material.h"
#include "engine/net/http_client.h"
#include "engine/assets/template.h"
#include "engine/storage/preferences.h"
#include "foundation/resources/character_profile.h"
#include "foundation/util/help.h"

namespace velnari_test {
namespace {

namespace fs = std::filesystem;
using namespace Velnari::Characters;
using ::testing::ElementsAre;

// Slot numbers handed to Keyed to pick one part of an avatar: the tests read the hair mesh from 5
// and the skin material from 6.
constexpr int kHairSlot = 5, kHeadSlot = 6;

// Editor fixture for avatars built from somebody else's profile. Both sexes' templates are
// extended before a test makes its first avatar, because AssembleOther uses the added component
// without checking that it is there.
class OtherProfilesTest : public EditorTest {
 protected:
  OtherProfilesTest() {
    // The other user's templates carry the other assembler.
    auto& manager = CharacterManager::instance();
    // The first entry spells out std::pair so that the list's type can be deduced; the second then
    // converts to it. Each template gets its own sex, so a female avatar's assembler works as
    // female.
    for (auto [link, sex] : {std::pair{&manager.newFemaleTemplate, Sex::female}, {&manager.newMaleTemplate, Sex::male}})
      link->get()->root().AddComponent<OtherInitAssembleCharacter>().MysSex = sex;
  }

  /// StartAssembleOtherCharater on `avatar`; how many times it called back.
  int AssembleOther(Character& avatar, const Velnari::ProfileMap& map) {
    int done = 0;
    avatar.object().GetComponent<OtherInitAssembleCharacter>()->StartAssembleOtherCharater(map, [&done] { ++done; });
    // Ends on the first callback, and runs no frame if that came inside the call itself. The
    // result is 0 when nothing came within kMostFrames, and above 1 only if the callback repeats
    // before the loop looks again.
    for (int i = 0; i < kMostFrames && done == 0; ++i) Frames(1);
    return done;
  }
};

// Builds a profile map by setting the entries one by one, in the order given.
Velnari::ProfileMap MapOf(const std::vector<std::pair<std::string, std::string>>& entries) {
  Velnari::ProfileMap map;
  for (const auto& [key, value] : entries) map.Set(key, value);
  return map;
}

TEST_F(OtherProfilesTest, AnotherUsersMapReplacesTheEarlierOnesOtherKeysAndItsSkin) {
  // Differs from the default skin in both channels checked below: red 0.3 against 243/255 = 0.953,
  // blue 0.8 against 202/255 = 0.792. Even the close blue pair is apart by more than the 1e-3
  // tolerance.
  const glm::vec4 earlier_skin{0.3f, 0.55f, 0.8f, 1};
  Store({{"femaleskincolor_other", Velnari::Help::ColorToRGBAText(earlier_skin)},
         {"femaleglass_other", "g_glasses_a001"},
         {"femalehead", "g_head_a"}});  // the user's own, untouched
  const std::string hair = Item("female", "hair", "g_hair_a001");
  Character* avatar = NewAvatar(Sex::female);
  ASSERT_NE(avatar, nullptr);
  // The new map has neither a skin colour nor glasses, so nothing overwrites the two stored
  // "_other" values; they go only if the assembly removes them. The callback must also come
  // exactly once.
  EXPECT_EQ(AssembleOther(*avatar, MapOf({{"femalehead", "g_head_a"}, {"femalehaircut", hair}})), 1);

  engine::Preferences& prefs = engine::Prefs();
  EXPECT_FALSE(prefs.HasKey("femaleskincolor_other")) << "the earlier profile's skin";
  EXPECT_FALSE(prefs.HasKey("femaleglass_other"));
  // Each key of the map is stored with "_other" added, femalehaircut as femalehaircut_other, which
  // keeps it apart from the user's own key of the same name.
  EXPECT_EQ(prefs.GetString("femalehaircut_other"), hair);
  EXPECT_EQ(prefs.GetString("femalehead_other"), "g_head_a");
  EXPECT_EQ(prefs.GetString("femalehead"), "g_head_a");
  EXPECT_EQ(MeshOf(Keyed(*avatar, kHairSlot)), "g_hair_a001");
  const glm::vec4 head = Keyed(*avatar, kHeadSlot)->mMeshRenderer()->sharedMaterials.at(0)->GetColor("_SkinColor");
  EXPECT_NEAR(head.r, 243 / 255.0f, 1e-3) << "the default skin, not the earlier profile's";
  EXPECT_NEAR(head.b, 202 / 255.0f, 1e-3);
}

TEST_F(OtherProfilesTest, BothAvatarsStandSideBySideOnceTheOtherProfileIsFetched) {
  WriteProfile(R"({"femalehead":"g_head_a","femalehaircut":"g_hair_a000"})");
  const std::string other_hair = Item("male", "hair", "b_hair_a026");
  // The other user is male and the user female, so a mix-up of the two profiles would show in the
  // sex as well as in the hair.
  const Velnari::ProfileMap other = MapOf({{"malehead", "b_head_a"}, {"malehaircut", other_hair}});
  std::vector<std::string> fetched;
  // Stands in for the download: it notes the path and answers at once with the prepared map. It
  // holds this test's locals by reference, so it may run only while the test does.
  OtherProfileFetcher() = [&](const std::string& path, OtherProfileFetched done) {
    fetched.push_back(path);
    done(other);
  };
  auto& manager = CharacterManager::instance();
  engine::Object& scene = engine::Object::Create("Double");
  engine::Object& left = scene.AddChild(engine::Object::CreateDetached("L"));
  engine::Object& right = scene.AddChild(engine::Object::CreateDetached("R"));
  // The assembler sits on the parent of L and R. An avatar placed under either one therefore has
  // it as its grandparent's component, which is where the checks below expect it to be found.
  auto& both = scene.AddComponent<AssembleDoubleCharacter>();
  // The same templates serve both roles, since the fixture added OtherInitAssembleCharacter to
  // them: the left avatar is checked through InitAssembleCharacter, the right one through the
  // added component.
  both.selfGirlTemplate = manager.newFemaleTemplate.get();
  both.selfBoyTemplate = manager.newMaleTemplate.get();
  both.otherGirlTemplate = manager.newFemaleTemplate.get();
  both.otherBoyTemplate = manager.newMaleTemplate.get();
  both.L_Character = engine::Ref<engine::Object>(&left);
  both.R_Character = engine::Ref<engine::Object>(&right);
  int done = 0;
  both.initOtherCharacter("other.json", [&done] { ++done; });
  for (int i = 0; i < kMostFrames && done == 0; ++i) Frames(1);
  EXPECT_EQ(done, 1);
  EXPECT_THAT(fetched, ElementsAre("other.json"));
  ASSERT_TRUE(both.selfObj && both.otherObj);
  EXPECT_EQ(both.selfObj->parent(), &left);
  EXPECT_EQ(both.otherObj->parent(), &right);
  Character* self = both.selfObj->GetComponent<Character>();
  Character* them = both.otherObj->GetComponent<Character>();
  ASSERT_TRUE(self && them);
  EXPECT_EQ(self->CharacterSex, Sex::female);
  EXPECT_EQ(them->CharacterSex, Sex::male);
  EXPECT_EQ(MeshOf(Keyed(*self, kHairSlot)), "g_hair_a000");
  EXPECT_EQ(MeshOf(Keyed(*them, kHairSlot)), "b_hair_a026");
  EXPECT_EQ(self->object().GetComponent<InitAssembleCharacter>()->assembleDoubleCharacter.get(), &both)
      << "each avatar finds the scene's assembler on its grandparent";
  EXPECT_EQ(them->object().GetComponent<OtherInitAssembleCharacter>()->assembleDoubleCharacter.get(), &both);

  // A second call while the other avatar stands changes nothing.
  both.initOtherCharacter("again.json", [&done] { ++done; });
  // A few frames give a late callback or fetch time to show. The count stays 1, so the second
  // call's callback is dropped, not queued.
  Frames(3);
  EXPECT_EQ(done, 1);
  EXPECT_THAT(fetched, ElementsAre("other.json"));
}

// The same through the app's own fetch: the other user's hair is not in the
// feature folder yet, so it comes from the catalogue server first.
TEST_F(OtherProfilesTest, BothAvatarsStandOnceTheFetchHasDownloadedTheOtherUsersItems) {
  catalogue::CatalogueServer server(catalogue::ServerOptions::Serving(kit()));
  WriteProfile(R"({"femalehead":"g_head_a","femalehaircut":"g_hair_a000"})");
  const std::string url = server.root() + "/items/android/male/hair/b_hair_a026";
  const fs::path profile = dir() / "other.json";
  // The hair entry is an item reference of three comma-separated parts: iOS URL, Android URL,
  // name. Both URLs are the same, so the platform makes no difference here.
  std::ofstream(profile) << R"({"malehead":"b_head_a","malehaircut":")" << url << "," << url << R"(,b_hair_a026"})";
  // Routes the request to the real downloader, which reads the profile from the path and passes
  // the result on to the assembler's callback.
  OtherProfileFetcher() = [](const std::string& path, OtherProfileFetched done) {
    DownLoadOtherCharaterBundles::instance().DownLoadOtherWithJson(path, std::move(done));
  };
  auto& manager = CharacterManager::instance();
  engine::Object& scene = engine::Object::Create("Double");
  auto& both = scene.AddComponent<AssembleDoubleCharacter>();
  both.selfGirlTemplate = manager.newFemaleTemplate.get();
  both.selfBoyTemplate = manager.newMaleTemplate.get();
  both.otherGirlTemplate = manager.newFemaleTemplate.get();
  both.otherBoyTemplate = manager.newMaleTemplate.get();
  both.L_Character = engine::Ref<engine::Object>(&scene.AddChild(engine::Object::CreateDetached("L")));
  both.R_Character = engine::Ref<engine::Object>(&scene.AddChild(engine::Object::CreateDetached("R")));
  int done = 0;
  both.initOtherCharacter(profile.string(), [&done] { ++done; });
  // The limit is wall time, not a number of frames, because the transfer runs in real time and
  // frames alone could run out before it ends.
  const auto give_up = std::chrono::steady_clock::now() + std::chrono::seconds(30);
  while (done == 0 && std::chrono::steady_clock::now() < give_up) {
    // Waits up to 10 ms for the HTTP client before each frame, so the loop does not spin while the
    // server is still sending.
    engine::HttpClient::Current().WaitForDelivery(std::chrono::milliseconds(10));
    Frames(1);
  }
  ASSERT_EQ(done, 1);
  EXPECT_THAT(HostCalls("_unityDownloadDataStatus"), ElementsAre("true"));
  EXPECT_EQ(server.log().size(), 1u) << "only the hair was missing";
  ASSERT_TRUE(both.otherObj);
  Character* them = both.otherObj->GetComponent<Character>();
  ASSERT_TRUE(them);
  EXPECT_EQ(MeshOf(Keyed(*them, kHairSlot)), "b_hair_a026");
}

TEST_F(OtherProfilesTest, WithoutTheFetchBothAvatarsAndAMigratedProfileTellTheHost) {
  engine::Object& holder = engine::Object::Create("Holder");
  holder.AddComponent<AssembleDoubleCharacter>().initOtherCharacter("other.json", {});
  const fs::path profile = dir() / "migrated.json";
  std::ofstream(profile) << R"({"malehead":"b_head_a"})";
  holder.AddComponent<InitCharacer>().SendJson(profile.string());
  // Two calls, two logged errors: one for the pair of avatars and one for the migrated profile.
  // The download status is reported just once.
  EXPECT_EQ(HostCalls("_unityLogError").size(), 2u);
  EXPECT_THAT(HostCalls("_unityDownloadDataStatus"), ElementsAre("failure"));
  EXPECT_EQ(Velnari::Resources::CharacterProfile::instance().sex, Sex::male) << "the profile was taken in";
}

TEST_F(OtherProfilesTest, AMigratedProfileThatIsMissingEmptyOrNotJsonReportsFalseAndChangesNothing) {
  std::ofstream(dir() / "empty.json") << "";
  // The closing brace is missing, so the text holds a readable malehead entry but is not valid
  // JSON. Taking it in piecemeal would show as a stored malehead.
  std::ofstream(dir() / "broken.json") << R"({"malehead": "b_head_a")";
  // The saved profile is male while the current sex is female, so a load that went ahead despite a
  // bad file would change both the store and the sex.
  WriteProfile(R"({"malehead":"b_head_a"})");
  std::vector<std::string> fetched;
  // Records the path and never calls back, so a fetch that starts stays open and no outcome is
  // reported for it.
  OtherProfileFetcher() = [&](const std::string& path, OtherProfileFetched) { fetched.push_back(path); };
  engine::Object& holder = engine::Object::Create("Holder");
  auto& loader = holder.AddComponent<InitCharacer>();
  for (const char* file : {"missing.json", "empty.json", "broken.json"}) {
    SCOPED_TRACE(file);
    // Cleared for each file, so the single "false" expected below belongs to this file alone.
    vhp_clear_calls();
    loader.SendJson((dir() / file).string());
    EXPECT_THAT(HostCalls("_unityDownloadDataStatus"), ElementsAre("false"));
    EXPECT_FALSE(engine::Prefs().HasKey("malehead"));
    EXPECT_FALSE(engine::Prefs().HasKey("RESET_CHAR"));
    EXPECT_EQ(Velnari::Resources::CharacterProfile::instance().sex, Sex::female);
  }
  EXPECT_TRUE(fetched.empty());

  // A good file goes on: the saved profile reaches the store, the fetch starts.
  std::ofstream(dir() / "good.json") << R"({"malehead":"b_head_a"})";
  vhp_clear_calls();
  loader.SendJson((dir() / "good.json").string());
  EXPECT_TRUE(HostCalls("_unityDownloadDataStatus").empty()) << "the fetch reports";
  EXPECT_EQ(engine::Prefs().GetString("malehead"), "b_head_a");
  // The fallback of -1 tells a stored 0 from a key that was never written.
  EXPECT_EQ(engine::Prefs().GetInt("RESET_CHAR", -1), 0);
  EXPECT_EQ(Velnari::Resources::CharacterProfile::instance().sex, Sex::male);
  EXPECT_THAT(fetched, ElementsAre((dir() / "good.json").string()));
}

TEST_F(OtherProfilesTest, AnOlderPathEyeChangePutsTheStoredFemaleEyelashBackOnTheUser) {
  const std::string lash = Item("female", "eyelash", "g_eyelash01");
  // The avatar is female in both rounds and only the profile's sex changes, which shows that the
  // profile's sex decides whether the lashes are put back.
  for (const Sex profile_sex : {Sex::male, Sex::female}) {
    SCOPED_TRACE(std::string(Velnari::Resources::SexName(profile_sex)));
    Store({{"femaleeyelash", lash}, {"femaleeyelashcolor", "RGBA(0.850, 0.100, 0.750, 1.000)"}});
    Velnari::Resources::CharacterProfile::instance().sex = profile_sex;
    Character* avatar = NewAvatar(Sex::female);
    ASSERT_NE(avatar, nullptr);
    Character::SetUser(avatar);
    auto* eyes = avatar->object().GetComponentInChildren<EyeShapeUpdater>();
    ASSERT_TRUE(eyes && eyes->EyeLashSkinRender);
    // Kept for the male round, where the very same texture must still be in place afterwards; the
    // female round compares the name with the stored lash instead.
    const auto before = eyes->EyeLashSkinRender->sharedMaterials.at(0)->GetTexture("_MainTex");
    eyes->updateChangeEyelash();
    // The texture is read a frame later, so a change that lands with the next frame is seen too.
    Frames(1);
    const auto after = eyes->EyeLashSkinRender->sharedMaterials.at(0)->GetTexture("_MainTex");
    ASSERT_NE(after, nullptr);
    if (profile_sex == Sex::female)
      EXPECT_EQ(after->name(), "g_eyelash01");
    else
      EXPECT_EQ(after, before) << "only a female user's lashes";
    // The user is cleared before the avatar is destroyed, so it never refers to a destroyed
    // object, and the next round starts with no user.
    Character::SetUser(nullptr);
    engine::DestroyImmediate(avatar->object());
  }
}

}  // namespace
}  // namespace velnari_test
