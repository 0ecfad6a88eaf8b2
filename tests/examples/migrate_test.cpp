// The migrate example as a user plays it: velnari-host serves the kit's
// store, the persistent folder holds an old "Character Profile.json", and
// the host's MyOldJsonToNewJson brings the avatar back. The script checks
// the fetch's "1" and "true"; here the run's transcript (the version
// check's request with res_version "0", the migration's request), the files
// it leaves and the avatar it shows are checked. After an intended change of
// the art, write the golden again and look at it:
//
//   VELNARI_UPDATE_GOLDEN=1 ctest --test-dir build -R examples.migrate

#include <filesystem>
#include <fstream>
#include <iterator>
#include <regex>
#include <set>
#include <string>

#include <gmock/gmock.h>
#include <nlohmann/json.hpp>

#include "support/golden.h"
#include "support/images.h"
#include "support/picture_checks.h"
#include "support/play_example.h"

namespace velnari_test {
namespace {

namespace fs = std::filesystem;
using ::testing::EndsWith;
using ::testing::HasSubstr;

const fs::path kOut = VELNARI_TEST_MIGRATE_OUT;
const fs::path kTranscript = kOut.parent_path() / "migrate_transcript.txt";
constexpr GoldenLimits kMigratedLimits{/*maxDifference=*/64, /*meanDifference=*/0.5};

class MigrateExample : public ::testing::Test {
 protected:
  static void SetUpTestSuite() {
    played_ = PlayExampleWithTranscript(VELNARI_TEST_HOST, VELNARI_TEST_MIGRATE_SCRIPT, kOut, kTranscript);
  }
  void SetUp() override { ASSERT_TRUE(played_) << "velnari-host did not play the migrate example; see " << kTranscript; }
  static bool played_;
};
bool MigrateExample::played_ = false;

std::string Transcript() {
  std::ifstream in(kTranscript);
  return {std::istreambuf_iterator<char>(in), {}};
}

TEST_F(MigrateExample, TheRunAsksTheVersionWithNoneStoredThenTheThreeItemsAndFetchesThem) {
  const std::string run = Transcript();
  EXPECT_THAT(run, HasSubstr("server: POST /v1/get_version_check res_version=0 "));
  EXPECT_THAT(run, HasSubstr("server: POST /v1/get_old2new_data "
                             "res_name=g_tops_a001#g_bottoms_a001#g_shoes_a001,g_hair_a001,g_glasses_a001 "));
  EXPECT_THAT(run, HasSubstr("host: _unityDownloadProcess(\"1\")\nhost: _unityDownloadDataStatus(\"true\")"));
  EXPECT_EQ(run.find("_unityLogError"), std::string::npos) << "nothing went wrong on the way";
}

TEST_F(MigrateExample, CharacterJsonHoldsTheBuiltInsByNameAndTheFetchedItemsAsReferences) {
  EXPECT_FALSE(fs::exists(kOut / "persistent" / "Character Profile.json")) << "the old file goes";
  const auto profile = nlohmann::ordered_json::parse(std::ifstream(kOut / "user" / "Character.json"));
  for (const char* builtIn : {"femalehead", "femaleeyeshape", "femaleeyeball", "femaleeyebrow", "femaleeyelash", "femalemouth"})
    EXPECT_FALSE(std::string(profile.value(builtIn, "")).starts_with("http")) << builtIn;
  EXPECT_EQ(profile.value("femalehaircutcolor", ""), "RGBA(0.3921569,0.2705882,0.1882353,1)");
  const struct {
    const char* key;
    const char* ending;
  } fetched[] = {{"femalehaircut", "/hair/g_hair_a001,g_hair_a001"},
                 {"femaleglass", "/glass/g_glasses_a001,g_glasses_a001"},
                 {"femalesuit", "/suit/g_a001.zip,g_a001"}};
  for (const auto& f : fetched) EXPECT_THAT(std::string(profile.value(f.key, "")), EndsWith(f.ending)) << f.key;
  for (const char* part : {"femaletops", "femalebottoms", "femaleshoes"}) EXPECT_FALSE(profile.contains(part)) << part;

  // The three fetched items beside the app's built-ins, and no temporary file.
  static const std::regex kHash("_-?[0-9]+$");
  std::multiset<std::string> names;
  for (const auto& entry : fs::directory_iterator(kOut / "features"))
    names.insert(std::regex_replace(entry.path().filename().string(), kHash, "") + (entry.is_directory() ? "/" : ""));
  EXPECT_THAT(names, ::testing::UnorderedElementsAre("g_hair_a001", "g_glasses_a001", "g_a001/", "g_head_a", "g_eyep_a",
                                                      "eyes_a000", "g_eyebrow_a007", "g_eyelash00", "g_mouth_a001", "temp/"));
  EXPECT_TRUE(fs::is_empty(kOut / "features" / "temp"));
}

TEST_F(MigrateExample, TheMigratedAvatarStaysCloseToItsGolden) {
  const Image shown = ReadPng(kOut / "migrated.png");
  EXPECT_TRUE(MatchesGolden("migrate_migrated", Shrink(shown, 2), kMigratedLimits));
}

}  // namespace
}  // namespace velnari_test
