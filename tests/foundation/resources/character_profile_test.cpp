// The older profile record: its file, its sex and its edits.

#include <filesystem>

#include <gmock/gmock.h>

#include "foundation/framework/log.h"
#include "engine/core/field_traits.h"
#include "foundation/resources/character_profile.h"
#include "foundation/resources/resource_facade.h"
#include "foundation/util/file_utility.h"
#include "support/engine_fixture.h"

namespace velnari_test {
namespace {

using namespace Velnari::Resources;
using Velnari::Utils::FileUtility;

// Drives the shared CharacterProfile through saving, loading, resetting and editing, and compares
// the object in memory with the JSON file on disk. Save raises a stamp and tells its listeners,
// and the tests read both to learn whether a save took place. Much of the state is static, so
// stamps are compared with a value taken just before the step. Edits pass only after modification
// has started, which UpdateSex does as well.
class CharacterProfileTest : public EngineTest {
 protected:
  // The resource manager is registered by name so that it can be created on demand; the sex test
  // expects one to exist after a switch.
  CharacterProfileTest() { engine().registry().Register<ResourceManager>("ResourceManager"); }
  // The path the profile itself uses, so a test can plant a file there or read what Save wrote.
  std::string File() const { return (dir() / "persistent" / CharacterProfile::FILE_NAME).string(); }
};

TEST_F(CharacterProfileTest, SecondsCountFromTheStartOf2018) {
  // 1514764800 is the start of 2018 in Unix seconds, and 86430 is one day of 86400 seconds plus
  // 30.
  EXPECT_EQ(CharacterProfile::SecondsSince2018(1514764800 + 86430), 86430);  // 2018-01-02 00:00:30 UTC
}

TEST_F(CharacterProfileTest, SavesAndReadsItsFile) {
  CharacterProfile& profile = CharacterProfile::instance();
  EXPECT_FALSE(profile.hasSavedProfile());
  profile.sex = Sex::male;
  profile.selectedFeatures = {{AssetType::haircut, "assets/male/haircut/h1", {1, 2, 3, 255}}};
  int saves = 0;
  auto& listener = engine::Object::Create("Listener");
  CharacterProfile::onProfileSave().Subscribe(listener, [&] { ++saves; });
  // Taken before the save, so the check holds whatever number the count starts from.
  const int stamp = CharacterProfile::modifiedStamp();
  profile.Save();
  EXPECT_EQ(saves, 1);
  EXPECT_EQ(CharacterProfile::modifiedStamp(), stamp + 1);
  const std::string text = FileUtility::ReadText(File());
  // Only the start is compared, because the time that follows changes from run to run. Male is
  // written as 1.
  EXPECT_THAT(text, testing::StartsWith("{\"sex\":1,\"lastUpdateTime\":"));
  EXPECT_THAT(text, testing::HasSubstr(
                        "\"selectedFeatures\":[{\"part\":4,\"assetID\":\"assets/male/haircut/h1\","
                        "\"color\":{\"r\":1,\"g\":2,\"b\":3,\"a\":255}}]"));

  CharacterProfile::LoadFromFile(File());
  // Fetched again, so the checks read whatever instance stands after the load.
  const CharacterProfile& read = CharacterProfile::instance();
  EXPECT_TRUE(read.hasSavedProfile());
  EXPECT_EQ(read.sex, Sex::male);
  ASSERT_NE(read.GetSelectedFeature(AssetType::haircut), nullptr);
  EXPECT_EQ(read.GetSelectedFeature(AssetType::haircut)->color, (Color32{1, 2, 3, 255}));
  EXPECT_EQ(read.GetSelectedFeature(AssetType::top), nullptr);
}

TEST_F(CharacterProfileTest, AFeatureOfTheOtherSexIsDroppedBeforeTheWrite) {
  CharacterProfile& profile = CharacterProfile::instance();
  // The sex is still the default, female, so the male top must go and the female haircut must
  // stay.
  profile.selectedFeatures = {{AssetType::top, "assets/male/top/t1", {}},
                              {AssetType::haircut, "assets/female/haircut/h2", {}}};
  profile.Save();
  EXPECT_THAT(engine().console().lines(), testing::Contains(testing::HasSubstr("Feature error, load default!")));
  EXPECT_EQ(CharacterProfile::instance().sex, Sex::female);
  const std::string text = FileUtility::ReadText(File());
  EXPECT_THAT(text, testing::Not(testing::HasSubstr("assets/male"))) << "the file keeps no male asset";
  EXPECT_THAT(text, testing::HasSubstr("assets/female/haircut/h2")) << "the rest stay";
}

// A file or a text that is no profile never stops a reader of the user's
// sex, and replaces nothing that stands.
TEST_F(CharacterProfileTest, AnUnreadableProfileIsTakenAsAbsentAndKeepsWhatStands) {
  // An empty file, an object cut off in the middle, valid JSON that is no object, and plain text.
  for (const char* text : {"", "{\"sex\": 1, \"selectedFeatures\": ", "[1, 2]", "not json"}) {
    SCOPED_TRACE(text);
    // Reset also deletes the file, so it has to come before the write. It drops the profile of the
    // previous turn too, which makes the next instance() read the new text.
    CharacterProfile::Reset();
    FileUtility::WriteText(File(), text);
    const CharacterProfile& read = CharacterProfile::instance();
    EXPECT_FALSE(read.hasSavedProfile());
    EXPECT_EQ(read.sex, Sex::female);
    EXPECT_TRUE(read.selectedFeatures.empty());

    // Male differs from the default, so a load that put a fresh profile in place would show.
    CharacterProfile::instance().sex = Sex::male;
    const int stamp = CharacterProfile::modifiedStamp();
    // A marker that no save would write; if it is still there afterwards, the file was not
    // touched.
    FileUtility::WriteText(File(), "kept");
    CharacterProfile::LoadFromJson(text);
    EXPECT_EQ(CharacterProfile::instance().sex, Sex::male) << "the profile stays";
    EXPECT_EQ(CharacterProfile::modifiedStamp(), stamp) << "nothing was saved";
    EXPECT_EQ(FileUtility::ReadText(File()), "kept");
  }
}

TEST_F(CharacterProfileTest, AFailedWriteLeavesTheProfileUnsavedButCountsAndTells) {
  CharacterProfile& profile = CharacterProfile::instance();
  ASSERT_FALSE(profile.hasSavedProfile());
  // A directory under the file's own name makes the write fail without any change of permissions.
  std::filesystem::create_directories(File());  // a folder where the file goes
  int saves = 0;
  auto& listener = engine::Object::Create("Listener");
  CharacterProfile::onProfileSave().Subscribe(listener, [&] { ++saves; });
  const int stamp = CharacterProfile::modifiedStamp();
  profile.Save();
  // A failed write leaves the saved flag unset, yet the stamp and the listeners move as for a good
  // one, so neither proves that a file exists.
  EXPECT_FALSE(profile.hasSavedProfile());
  EXPECT_EQ(CharacterProfile::modifiedStamp(), stamp + 1);
  EXPECT_EQ(saves, 1);
  EXPECT_THAT(engine().console().lines(), testing::Contains(testing::HasSubstr("CharacterProfile save failed : ")));
}

TEST_F(CharacterProfileTest, UpdateSexSwitchesOnlyAnotherSex) {
  std::vector<Sex> heard;
  auto& listener = engine::Object::Create("Listener");
  CharacterProfile::onSexUpdate().Subscribe(listener, [&](Sex sex) { heard.push_back(sex); });
  CharacterProfile::UpdateSex(Sex::male);
  EXPECT_EQ(CharacterProfile::instance().sex, Sex::male);
  EXPECT_TRUE(CharacterProfile::sIsModifying());
  // Asking for the sex already set changes nothing but still notifies, hence two entries in the
  // list.
  CharacterProfile::UpdateSex(Sex::male);
  EXPECT_THAT(heard, testing::ElementsAre(Sex::male, Sex::male));
  EXPECT_NE(ResourceManager::existing(), nullptr) << "the default makes sure the facade exists";
}

TEST_F(CharacterProfileTest, ResetForgetsTheProfileAndItsFile) {
  CharacterProfile::UpdateSex(Sex::male);
  CharacterProfile::instance().Save();
  // Without this check the missing file below could simply mean that none was ever written.
  ASSERT_TRUE(FileUtility::Exists(File()));
  CharacterProfile::Reset();
  EXPECT_FALSE(FileUtility::Exists(File()));
  // The stamp goes back to zero instead of counting on, so a stamp kept from before a reset cannot
  // be compared with a later one.
  EXPECT_EQ(CharacterProfile::modifiedStamp(), 0);
  EXPECT_EQ(CharacterProfile::instance().sex, Sex::female);
  EXPECT_FALSE(CharacterProfile::instance().hasSavedProfile());
}

TEST_F(CharacterProfileTest, EditsChangeEntriesOnlyWhileModifying) {
  CharacterProfile& profile = CharacterProfile::instance();
  profile.selectedFeatures = {{AssetType::top, "assets/female/top/t1", {}}};
  // Modification has not started, so the call is ignored without an error and t1 stays.
  profile.UpdateSelectedFeature(AssetType::top, std::string("assets/female/top/t2"));
  EXPECT_EQ(profile.GetSelectedFeature(AssetType::top)->assetID, "assets/female/top/t1");
  CharacterProfile::StartModification();
  profile.UpdateSelectedFeature(AssetType::top, std::string("assets/female/top/t2"));
  // Changes the colour alone and keeps the asset ID set just before. Channels are scaled by 255
  // and rounded: 0.5 gives 127.5 and so 128, where cutting off would give 127.
  profile.UpdateSelectedFeature(AssetType::top, glm::vec4(1, 0, 0.5f, 1));
  EXPECT_EQ(profile.GetSelectedFeature(AssetType::top)->assetID, "assets/female/top/t2");
  EXPECT_EQ(profile.GetSelectedFeature(AssetType::top)->color, (Color32{255, 0, 128, 255}));
  EXPECT_TRUE(profile.IsModified()) << "no undo copy counts as modified";
}

}  // namespace
}  // namespace velnari_test
