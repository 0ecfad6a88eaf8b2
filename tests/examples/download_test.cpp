// The download example as a user plays it: velnari-host serves the kit's
// store from the loopback catalogue server and the friend preview fetches a
// friend's profile into an empty feature folder (but for the app's own
// built-ins). The script itself checks the host's reports (offline
// "failure", then the progress to "1" and "true", "true" at once the second
// time, "failure" for the hostile profile); here the files it leaves and
// the friend it shows are checked. After an intended change of the art,
// write the golden again and look at it:
//
//   VELNARI_UPDATE_GOLDEN=1 ctest --test-dir build -R examples.download

#include <filesystem>
#include <regex>
#include <set>
#include <string>

#include <gmock/gmock.h>

#include "support/golden.h"
#include "support/images.h"
#include "support/picture_checks.h"
#include "support/play_example.h"

namespace velnari_test {
namespace {

namespace fs = std::filesystem;

const fs::path kOut = VELNARI_TEST_DOWNLOAD_OUT;
constexpr GoldenLimits kFriendLimits{/*maxDifference=*/64, /*meanDifference=*/0.5};

class DownloadExample : public ::testing::Test {
 protected:
  static void SetUpTestSuite() { played_ = PlayExample(VELNARI_TEST_HOST, VELNARI_TEST_DOWNLOAD_SCRIPT, kOut); }
  void SetUp() override {
    ASSERT_TRUE(played_) << "velnari-host did not play the download example; play it by hand to see why";
  }
  static bool played_;
};
bool DownloadExample::played_ = false;

/// The names in `folder` (a folder's with "/"), without the "_" and hash
/// that the save names of downloaded items end in.
std::multiset<std::string> ItemsIn(const fs::path& folder) {
  static const std::regex kHash("_-?[0-9]+$");
  std::multiset<std::string> names;
  for (const auto& entry : fs::directory_iterator(folder))
    names.insert(std::regex_replace(entry.path().filename().string(), kHash, "") + (entry.is_directory() ? "/" : ""));
  return names;
}

TEST_F(DownloadExample, TheFeatureFolderHoldsTheFriendsItemsWholeAndNothingElse) {
  const fs::path features = kOut / "features";
  // Five items and the suit's folder, beside the three built-ins the
  // example put there and the empty temporary folder.
  EXPECT_THAT(ItemsIn(features), ::testing::UnorderedElementsAre("b_beard_a001", "eyes_a001", "b_eyebrow_a012", "b_hair_a025",
                                                                 "b_glasses_a001", "b_a021/", "b_head_a", "b_mouth_a001",
                                                                 "b_eyep_a", "temp/"));
  EXPECT_TRUE(fs::is_empty(features / "temp")) << "no temporary file is left";
  for (const auto& entry : fs::directory_iterator(features))
    if (entry.path().filename().string().starts_with("b_a021_"))
      EXPECT_EQ(std::distance(fs::directory_iterator(entry.path()), fs::directory_iterator()), 4)
          << "the suit's four bundles";
  // The hostile profile named an item "../escape" and sent a suit archive
  // whose entry climbs out: nothing of either reached the disk.
  for (const auto& entry : fs::recursive_directory_iterator(kOut.parent_path()))
    EXPECT_EQ(entry.path().filename().string().find("escape"), std::string::npos) << entry.path();
}

TEST_F(DownloadExample, TheFriendStaysCloseToItsGolden) {
  const Image shown = ReadPng(kOut / "friend.png");
  EXPECT_TRUE(MatchesGolden("download_friend", Shrink(shown, 2), kFriendLimits));
}

}  // namespace
}  // namespace velnari_test
