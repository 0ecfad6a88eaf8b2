// The asset search list: order, duplicates and removal.

#include <gmock/gmock.h>

#include "foundation/framework/asset_utils.h"
#include "support/engine_fixture.h"

namespace velnari_test {
namespace {

using ::testing::ElementsAre;
namespace AssetUtils = Velnari::AssetUtils;

class SearchPathTest : public EngineTest {};

TEST_F(SearchPathTest, KeepsOrderAndRefusesDuplicates) {
  EXPECT_TRUE(AssetUtils::AddSearchPath("?"));
  EXPECT_TRUE(AssetUtils::AddSearchPath("/data/?"));
  EXPECT_TRUE(AssetUtils::AddSearchPath("/film/?", true));
  EXPECT_FALSE(AssetUtils::AddSearchPath("?", true)) << "already listed";
  EXPECT_THAT(AssetUtils::SearchPaths(), ElementsAre("/film/?", "?", "/data/?"));
  EXPECT_TRUE(AssetUtils::RemoveSearchPath("/film/?"));
  EXPECT_FALSE(AssetUtils::RemoveSearchPath("/film/?"));
  EXPECT_THAT(AssetUtils::SearchPaths(), ElementsAre("?", "/data/?"));
  AssetUtils::ClearSearchPath();
  EXPECT_THAT(AssetUtils::SearchPaths(), ElementsAre());
}

}  // namespace
}  // namespace velnari_test
