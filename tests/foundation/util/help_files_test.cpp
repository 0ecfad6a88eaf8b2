// The version gate before a download, the suit folder's parts, and the
// files of the feature-bundle folder: what a name from the network may
// reach, and what each helper leaves behind.

#include <filesystem>

#include <gmock/gmock.h>
#include <velnari_host_plugin.h>

#include "foundation/util/feature_folder_fixture.h"
#include "foundation/util/file_utility.h"
#include "foundation/util/help.h"
#include "support/host_calls.h"

namespace velnari_test {
namespace {

namespace fs = std::filesystem;
namespace Help = Velnari::Help;
using testing::Contains;
using testing::HasSubstr;
using testing::IsEmpty;
using testing::Not;

// Exercises helpers that talk to the host or the disk: a test sets a host answer or writes a few
// files, calls the helpers, then checks the results, the log and what is left on disk. Snapshot()
// gives the tree as a set of texts, so one comparison shows both what was removed and what stayed.
// TakeLines() hands over the log lines gathered so far, so it is called before an action to drop
// older lines and after it to read the new ones. Calls to the host are counted by their recorded
// name.
std::size_t CallsNamed(const std::string& name) { return FirstArguments(name).size(); }

using HelpFiles = FeatureFolderTest;

// In "1.10" against "1.9" the first parts tie and 10 beats 9, giving 1, while a text comparison
// would put "10" before "9". In "1.0" against "1.0a" the second parts compare as text, where "0"
// sorts before "0a", giving -1.
TEST_F(HelpFiles, VersionGateComparesPartByPartAndTellsTheHost) {
  const struct {
    const char* item;
    const char* app;
    int expected;
  } cases[] = {
      {"1.1", "1.0", 1},
      {"1.0", "1.0", 0},
      {"1.10", "1.9", 1},  // whole numbers, not texts
      {"1.9", "1.10", -1},
      {"1.02", "1.2", 0},
      {"1", "1.0.0", 0},  // missing parts are 0
      {"1.0.1", "1.0", 1},
      {"2.0", "10.0", -1},
      {"1.0b", "1.0a", 1},  // a part with letters compares as text
      {"1.0", "1.0a", -1},
      {"99999999999999999999.1", "99999999999999999999", 1},  // longer than any integer type
      {"1.0", "", 1},  // the host gives no version
  };
  for (const auto& c : cases) {
    vhp_set_answer("_getAppCurrentVersion", nullptr, c.app);
    // Drops the calls recorded for the row before. The second row expects no call and would
    // otherwise still count the one made by the first.
    vhp_clear_calls();
    EXPECT_EQ(Help::ShowResVersionNotMatch(c.item), c.expected) << c.item << " against " << c.app;
    // The host hears about it only when the item is newer than the app; an equal or older item is
    // passed over in silence.
    EXPECT_EQ(CallsNamed("_unityFeatureInvariant"), c.expected == 1 ? 1u : 0u) << c.item << " against " << c.app;
  }
}

TEST_F(HelpFiles, SuitFolderMapsEachPartToItsFirstFileByName) {
  // "shoes_bottoms" fits two parts and counts as bottoms alone, which leaves shoes to "a_shoes".
  // The .meta file adds no part of its own.
  for (const char* name : {"g_a001_tops", "g_a001_tops.meta", "g_a001_body_all", "shoes_bottoms", "a_shoes"})
    dir().Write(std::string("suit/") + name, "x");
  // The values are bare file names, unlike the full paths GetFileDicByKeys returns.
  const auto parts = Help::GetfilePathWithRootFilePath((dir() / "suit").string());
  EXPECT_EQ(parts, (std::map<std::string, std::string>{
                       {"tops", "g_a001_tops"}, {"bodyTX", "g_a001_body_all"},
                       {"bottoms", "shoes_bottoms"},  // the first test wins
                       {"shoes", "a_shoes"}}));

  // Two files for one part: the first in name order, whatever the listing gives.
  for (const char* name : {"z_tops", "y_tops", "b_tops", "x_tops", "m_tops", "c_tops"}) dir().Write(std::string("twice/") + name, "x");
  TakeLines();
  EXPECT_EQ(Help::GetfilePathWithRootFilePath((dir() / "twice").string()).at("tops"), "b_tops");
  // z_tops is last in name order and is still reported against b_tops, so the kept file does not
  // change as later ones turn up.
  EXPECT_THAT(TakeLines(), Contains(HasSubstr("z_tops is a second \"tops\" part; b_tops is kept")));

  // A missing folder is an ordinary result: an empty map and a log line, with no exception to
  // catch.
  EXPECT_THAT(Help::GetfilePathWithRootFilePath((dir() / "nowhere").string()), IsEmpty());
  EXPECT_THAT(TakeLines(), Contains(HasSubstr("no folder")));
}

TEST_F(HelpFiles, KeyedFilesMatchTheFilesOwnNames) {
  for (const char* name : {"g_a001_tops", "g_a001_body_all"}) dir().Write(std::string("suit/") + name, "x");
  EXPECT_EQ(Help::GetFileDicByKeys((dir() / "suit").string(), {}), std::nullopt) << "no keys: no map";
  // A key without a file, here "hat", is left out of the map and does not turn the result into
  // nullopt.
  const auto keyed = Help::GetFileDicByKeys((dir() / "suit").string(), {"tops", "hat"});
  ASSERT_TRUE(keyed);
  EXPECT_EQ(*keyed, (std::map<std::string, std::string>{{"tops", (dir() / "suit" / "g_a001_tops").string()}}));

  // The folders above a file ("top_head") never match.
  for (const char* name : {"eye_part", "a_head_part"}) dir().Write(std::string("top_head/") + name, "x");
  // "top" occurs only in the folder's name, so it gets no entry. "head" finds a_head_part,
  // although the full path of eye_part contains "head" too.
  const auto freckle = Help::GetFileDicByKeys((dir() / "top_head").string(), {"head", "eye", "top"});
  ASSERT_TRUE(freckle);
  EXPECT_EQ(*freckle, (std::map<std::string, std::string>{{"head", (dir() / "top_head" / "a_head_part").string()},
                                                          {"eye", (dir() / "top_head" / "eye_part").string()}}));
}

TEST_F(HelpFiles, DeletesPlainNamesInTheFeatureFolder) {
  dir().Write("features/temp/partial", "x");
  dir().Write("features/g_hair_a008_1", "bundle");
  dir().Write("features/b_a021_2/b_a021_tops", "suit part");
  // DelBadFile looks inside temp/, while DelAssetBundleWithSaveName looks directly in the feature
  // folder.
  Help::DelBadFile("partial");
  Help::DelAssetBundleWithSaveName("g_hair_a008_1");
  Help::DelAssetBundleWithSaveName("b_a021_2");  // an unzipped suit goes whole
  // A name with nothing behind it must neither fail nor disturb the rest.
  Help::DelAssetBundleWithSaveName("never_there");
  // temp/ itself survives the deletion of its only file; DelAllTempFile below is what removes the
  // folder.
  EXPECT_EQ(Snapshot(), (std::set<std::string>{"outside = keep", "features/temp/"}));
  EXPECT_EQ(Help::getTempDir(), features() + "/temp/");
  Help::DelAllTempFile();
  EXPECT_FALSE(fs::exists(dir() / "features" / "temp"));
}

TEST_F(HelpFiles, NamesThatAreNotPlainReachNothing) {
  dir().Write("features/temp/partial", "x");
  // A real file behind one of the refused names: the full path to "item" would hit it, so its
  // survival shows a refusal and not just a missing target.
  dir().Write("features/item", "bundle");
  // The content is no archive, yet the result expected below is the refused folder and not a
  // failed open, so the folder check has to come first.
  const std::string a_zip = dir().Write("features/temp/item.zip", "not even read").string();
  const std::set<std::string> before = Snapshot();
  // Appended to the feature folder, "" and "." mean the folder itself and ".." its parent. "temp"
  // is a plain name but belongs to the downloads' own folder.
  const std::string names[] = {"", ".", "..", "a/b", "../outside", features() + "/item", "temp"};
  for (const std::string& name : names) {
    TakeLines();
    Help::DelBadFile(name);
    Help::DelAssetBundleWithSaveName(name);
    // The output folder is F + the name, as the downloads give it.
    EXPECT_EQ(Help::Unzip(a_zip, features() + "/" + name), Help::kUnzipRefusedFolder) << name;
    const auto lines = TakeLines();
    if (name != "temp") {  // a plain name inside temp/ is DelBadFile's to delete
      EXPECT_THAT(lines, Contains(HasSubstr("DelBadFile: refused the name \"" + name + "\""))) << name;
    }
    EXPECT_THAT(lines, Contains(HasSubstr("DelAssetBundleWithSaveName: refused the name \"" + name + "\""))) << name;
    EXPECT_THAT(lines, Contains(HasSubstr("code -1"))) << name;
    EXPECT_EQ(Snapshot(), before) << name;
  }
  // An output folder named in full must still be directly in F.
  for (const std::string& out : {dir().path().string() + "/elsewhere", features(), features() + "/temp/x", std::string()})
    EXPECT_EQ(Help::Unzip(a_zip, out), Help::kUnzipRefusedFolder) << out;
  EXPECT_EQ(Snapshot(), before);
}

TEST_F(HelpFiles, WithoutAFolderFromTheHostNothingIsDeleted) {
  vhp_clear_answers();  // F would be "/"
  TakeLines();
  Help::DelAllTempFile();
  // The name is plain, so only the missing feature folder can be the reason for the refusal.
  Help::DelAssetBundleWithSaveName("temp_x");
  EXPECT_EQ(Help::getTempDir(), "") << "no folder is made at the root";
  const auto lines = TakeLines();
  for (const char* helper : {"DelAllTempFile", "DelAssetBundleWithSaveName", "getTempDir"})
    EXPECT_THAT(lines, Contains(HasSubstr(std::string(helper) + ": the host gives no feature folder")));
}

TEST_F(HelpFiles, CopyMovesTheFileOverTheTarget) {
  const fs::path source = dir().Write("features/temp/item", "new");
  const fs::path target = dir().Write("features/item", "old");
  // The source is gone afterwards, so a caller must not count on it after a true result.
  EXPECT_TRUE(Help::CopyFileToPath(source.string(), target.string()));
  EXPECT_EQ(Velnari::Utils::FileUtility::ReadText(target.string()), "new");
  EXPECT_FALSE(fs::exists(source));

  TakeLines();
  // Fails without touching the target: removing the old file before looking for the source would
  // lose "new" here.
  EXPECT_FALSE(Help::CopyFileToPath(source.string(), target.string())) << "the source is gone now";
  EXPECT_EQ(Velnari::Utils::FileUtility::ReadText(target.string()), "new") << "the target stays";
  EXPECT_THAT(TakeLines(), Contains(HasSubstr("the source is missing")));
}

TEST_F(HelpFiles, OtherJsonIsCompactOrEmpty) {
  dir().Write("home.json", "{\"a\": [1, 2],\n \"b\": \"c\"}");
  dir().Write("broken.json", "{\"a\": ");
  // The text is parsed and written again, so the line break and the blanks between tokens
  // disappear.
  EXPECT_EQ(Help::GetOtherJsonWithPath((dir() / "home.json").string()), R"({"a":[1,2],"b":"c"})");
  EXPECT_EQ(Help::GetOtherJsonWithPath((dir() / "missing.json").string()), "");
  TakeLines();
  // The caller gets the same empty text for a missing and for a broken file; the log line names
  // the broken one.
  EXPECT_EQ(Help::GetOtherJsonWithPath((dir() / "broken.json").string()), "");
  EXPECT_THAT(TakeLines(), Contains(HasSubstr("broken.json is not JSON")));
}

}  // namespace
}  // namespace velnari_test
