/*
 * Checks the rules for share weights and refused assets, and how a single download task reports
 * its end. The first two tests are tables: each row goes through SharesOf or RefusalOf and is
 * compared with its expected result. The last two need the engine fixture; one drives a
 * DownloadTask by hand through progress and completion, the other only inspects what Make returns.
 */
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "foundation/assets/asset_meta_data.h"
#include "foundation/assets/asset_tasks.h"
#include "support/engine_fixture.h"

namespace velnari_test {
namespace {

namespace AM = Velnari::Utils::AssetManagement;
using testing::DoubleEq;
using testing::ElementsAre;
using testing::Pointwise;

using AssetTaskTest = EngineTest;

// Each share is the size over the sum: sizes 1 and 3 sum to 4, giving 0.25 and 0.75. When the sum
// is 0 there are n shares of 1/n.
TEST(AssetShares, SizesWeighAndANothingSumGivesEqualShares) {
  const struct {
    std::vector<std::int64_t> sizes;
    std::vector<double> shares;
  } cases[] = {
      {{1, 3}, {0.25, 0.75}},
      {{0, 0}, {0.5, 0.5}},         // never 0/0
      {{0, 4}, {0, 1}},             // a size-0 part takes no share of a sized whole
      {{-5, 0, 0, 0}, {0.25, 0.25, 0.25, 0.25}},  // a negative size counts as 0
      {{7}, {1}},
  };
  // Pointwise also fails when the two lists differ in length, so there must be one share for each
  // size.
  for (const auto& c : cases) EXPECT_THAT(AM::SharesOf(c.sizes), Pointwise(DoubleEq(), c.shares));
}

TEST(AssetRefusal, AnIDLeavingTheFolderOrAUrlThatIsNoWebAddressIsRefused) {
  const struct {
    const char* ID;
    const char* url;
    bool refused;
  } cases[] = {
      {"assets/female/haircut/g_hair_a001", "http://h/a", false},
      {"plain", "https://h/a", false},
      {"packed", "", false},  // a packed asset has no address
      {"../escape", "http://h/a", true},
      {"assets/../../escape", "http://h/a", true},
      {"/etc/passwd", "http://h/a", true},
      {"a//b", "http://h/a", true},
      {"a/./b", "http://h/a", true},
      {"a/b/", "http://h/a", true},
      {"a\\b", "http://h/a", true},
      {"", "http://h/a", true},
      {"ok", "file:///etc/passwd", true},
      {"ok", "ftp://h/a", true},
      {"ok", "HTTP:/", true},
  };
  for (const auto& c : cases) {
    AM::AssetMetaData meta;
    meta.ID = c.ID;
    meta.downloadURL = c.url;
    // Only whether a reason came back is compared, not its text, so rewording a refusal does not
    // break this table.
    EXPECT_EQ(AM::RefusalOf(meta).has_value(), c.refused) << c.ID << " " << c.url;
  }
}

TEST_F(AssetTaskTest, ProgressIsClampedAndCompletionDropsTheProgressCallback) {
  auto task = std::make_shared<AM::DownloadTask>("a", nullptr);
  std::vector<float> heard;
  std::vector<bool> completions;
  task->onProgressUpdate = [&](float p) { heard.push_back(p); };
  task->onDownloadComplete.Add([&](const std::shared_ptr<AM::DownloadTask>& sender, bool success) {
    EXPECT_EQ(sender, task);
    completions.push_back(success);
  });
  task->processing = true;
  // 1.5 is heard as 1 and -1 as 0, so a later value may be lower than an earlier one. The 0.5
  // after OnCompleted is not heard at all.
  task->SetProgress(1.5f);
  task->SetProgress(-1);
  task->OnCompleted();
  task->SetProgress(0.5f);
  EXPECT_THAT(heard, ElementsAre(1.0f, 0.0f));
  // Nothing set success on this task, so its one completion reports false.
  EXPECT_THAT(completions, ElementsAre(false));
  EXPECT_FALSE(task->processing);
}

TEST_F(AssetTaskTest, APackedAssetsTaskIsDoneWhenMade) {
  auto meta = std::make_shared<AM::AssetMetaData>();
  meta->ID = "packed";
  meta->location = AM::AssetLocation::StreamingAsset;
  const auto task = AM::DownloadTask::Make(meta);
  EXPECT_TRUE(task->success);
  EXPECT_EQ(task->progress(), 1.0f);
  EXPECT_EQ(task->type, AM::Task::Type::Download);
}

}  // namespace
}  // namespace velnari_test
