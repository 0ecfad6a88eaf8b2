// The stored profile "Character.json": its exact form, its repair against
// the bundles on disk, and its mirror in the preferences store.

#include <gmock/gmock.h>
#include <velnari_host_plugin.h>

#include "engine/storage/preferences.h"
#include "engine/core/field_traits.h"
#include "foundation/host/host_library.h"
#include "foundation/resources/character_profile.h"
#include "foundation/resources/resource_facade.h"
#include "foundation/util/file_utility.h"
#include "foundation/util/help.h"
#include "support/engine_fixture.h"

namespace velnari_test {
namespace {

namespace Help = Velnari::Help;
using Velnari::ProfileMap;

// The tests here share one setup: the host plugin answers both folder questions with places under
// the fixture's own directory, so profile and bundles are read and written there alone.
class ProfileStoreTest : public EngineTest {
 protected:
  // The plugin's answers are cleared first and again in the destructor, so that none passes from
  // one test to the next. They are set before the library is installed, so whoever asks it for a
  // folder gets these paths.
  ProfileStoreTest() {
    engine().registry().Register<Velnari::Resources::ResourceManager>("ResourceManager");
    vhp_clear_answers();
    vhp_set_quiet(1);
    vhp_set_answer("_getCurrentFeatureSaveBundleFolder", nullptr, (dir() / "features").c_str());
    vhp_set_answer("_getCurrentUserInfoFolder", nullptr, (dir() / "user").c_str());
    Velnari::HostLibrary::Install(VELNARI_TEST_PLUGIN_PATH);
  }
  ~ProfileStoreTest() override { vhp_clear_answers(); }
  // Must agree with the folder answered for "_getCurrentUserInfoFolder", since the tests write
  // here what the code then reads through the host.
  std::string ProfileFile() const { return (dir() / "user" / "Character.json").string(); }
};

TEST_F(ProfileStoreTest, WritesCompactTextInMapOrder) {
  ProfileMap map;
  map.Set("femalehaircut", "g_hair_a000");
  map.Set("femalehaircutcolor", "RGBA(0.392, 0.271, 0.188, 1.000)");
  map.Set("femaletop", "https://i/t,https://a/t,t_\xC3\xA9t\xC3\xA9");  // "t_été"
  ASSERT_TRUE(Help::DictionaryToJson(map));
  // The bytes as stored, not through ReadText, which would drop a mark.
  const auto bytes = Velnari::Utils::FileUtility::ReadBytes(ProfileFile());
  // Stops the test on a missing or empty file, because front() on an empty vector is undefined.
  ASSERT_TRUE(bytes && !bytes->empty());
  EXPECT_EQ(bytes->front(), '{') << "no byte-order mark";
  EXPECT_EQ(std::string(bytes->begin(), bytes->end()),
            "{\"femalehaircut\":\"g_hair_a000\",\"femalehaircutcolor\":\"RGBA(0.392, 0.271, 0.188, 1.000)\","
            "\"femaletop\":\"https://i/t,https://a/t,t_\xC3\xA9t\xC3\xA9\"}")
      << "UTF-8 as it is, not escaped";
  EXPECT_EQ(Help::JsonToDictionaryWithPath(ProfileFile()), map);
  EXPECT_EQ(Help::GetCurrentCharacterJsonStr(),
            "{\"femalehaircut\":\"g_hair_a000\",\"femalehaircutcolor\":\"RGBA(0.392, 0.271, 0.188, 1.000)\","
            "\"femaletop\":\"t_\xC3\xA9t\xC3\xA9\"}");
}

TEST_F(ProfileStoreTest, CheckRepairsEntriesAgainstTheBundlesOnDisk) {
  // The only bundle on disk, so each other plain name in the profile below fails its lookup and
  // has to take a default or go.
  dir().Write("features/g_hair_a000", "bundle");
  dir().Write("user/Character.json",
              R"j({"femalehaircut":"g_hair_a000","femalehaircutcolor":"RGBA(1, 0, 0, 1)",)j"
              R"j("femaleeyebrow":"https://i/b,https://a/b","femaleglass":"https://i/g,https://a/g,g_01",)j"
              R"j("femaleeyemakeup":"none","femalehead":"g_head_gone","femaletop":"t_gone"})j");
  const ProfileMap checked = Help::JsonSelfCheck();
  EXPECT_EQ(checked.Get("femalehaircut"), "g_hair_a000") << "its file exists";
  EXPECT_EQ(checked.Get("femalehaircutcolor"), "RGBA(1, 0, 0, 1)") << "colours are kept";
  EXPECT_EQ(checked.Get("femaleeyebrow"), "g_eyebrow_a007") << "an incomplete reference takes the default";
  EXPECT_EQ(checked.Get("femaleglass"), "https://i/g,https://a/g,g_01") << "a complete one is kept unseen";
  EXPECT_EQ(checked.Get("femaleeyemakeup"), "none") << "no file named none: its default, none again";
  EXPECT_EQ(checked.Get("femalehead"), "g_head_a");
  EXPECT_FALSE(checked.Contains("femaletop")) << "no default to take";
  // An empty path gives the full default profile of 20 entries, while a path to a file that does
  // not exist gives an empty map.
  EXPECT_EQ(Help::JsonCheck("").size(), 20u);
  EXPECT_TRUE(Help::JsonCheck((dir() / "nowhere.json").string()).empty());
}

TEST_F(ProfileStoreTest, AFileThatIsNoObjectIsAnError) {
  // Valid JSON with an array at the top, so the error comes from the shape of the document and not
  // from a parse failure.
  dir().Write("user/Character.json", "[1, 2]");
  EXPECT_THROW(Help::JsonSelfCheck(), Help::ProfileError);
}

TEST_F(ProfileStoreTest, MirrorTakesTheSexFromTheFirstKey) {
  dir().Write("features/b_beard_a000", "bundle");
  // The order of the two keys matters: "malebeard" comes first and makes the profile male, though
  // a female key follows it.
  dir().Write("user/Character.json",
              R"j({"malebeard":"b_beard_a000","femalehaircutcolor":"RGBA(0.5, 0.5, 0.5, 1.000)"})j");
  Help::UpdateSelfJson();
  EXPECT_EQ(Velnari::Resources::CharacterProfile::instance().sex, Velnari::Resources::Sex::male);
  EXPECT_EQ(engine::Prefs().GetString("malebeard"), "b_beard_a000");
  EXPECT_EQ(engine::Prefs().GetString("femalehaircutcolor"), "RGBA(0.5, 0.5, 0.5, 1.000)");
  // Asks for the female colour while the profile is male: the sex passed in picks the entry, not
  // the profile's own.
  const glm::vec4 hair = Help::GetTypeColor(Velnari::Resources::AssetType::haircut, Velnari::Resources::Sex::female);
  EXPECT_NEAR(hair.r, 0.5f, 1e-4f) << "a stored colour wins over the default";
}

}  // namespace
}  // namespace velnari_test
