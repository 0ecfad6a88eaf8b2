// The asset search list: order, duplicates and removal.

#include <gmock/gmock.h>

#include "foundation/framework/asset_utils.h"
#include "support/engine_fixture.h"

namespace velnari_test {
namespace {

using ::testing::ElementsAre;
namespace AssetUtils = Velnari::AssetUtils;

class SearchPathTest : public EngineTest {};

// A pattern goes to the end unless the second argument is true, which puts it at the front. That
// is why "/film/?" is added last and listed first.
TEST_F(SearchPathTest, KeepsOrderAndRefusesDuplicates) {
  EXPECT_TRUE(AssetUtils::AddSearchPath("?"));
  EXPECT_TRUE(AssetUtils::AddSearchPath("/data/?"));
  EXPECT_TRUE(AssetUtils::AddSearchPath("/film/?", true));
  // The duplicate check comes before placement: "?" stays second in the list although this call
  // asks for the front.
  EXPECT_FALSE(AssetUtils::AddSearchPath("?", true)) << "already listed";
  EXPECT_THAT(AssetUtils::SearchPaths(), ElementsAre("/film/?", "?", "/data/?"));
  EXPECT_TRUE(AssetUtils::RemoveSearchPath("/film/?"));
  // Removal reports whether it found the pattern, so a second removal of the same text gives
  // false.
  EXPECT_FALSE(AssetUtils::RemoveSearchPath("/film/?"));
  EXPECT_THAT(AssetUtils::SearchPaths(), ElementsAre("?", "/data/?"));
  AssetUtils::ClearSearchPath();
  EXPECT_THAT(AssetUtils::SearchPaths(), ElementsAre());
}

TEST_F(SearchPathTest, FindFileTakesTheFirstPatternThatNamesSomething) {
  const std::string persistent = (dir() / "persistent").string();
  const std::string features = (dir() / "features").string();
  dir().Write("persistent/both", "p");
  dir().Write("features/both", "f");
  dir().Write("features/only_here", "f");
  std::filesystem::create_directories(dir() / "features" / "a_folder");
  // The search follows this order. "?" stands for the name itself, which is how the full path
  // further down is found; "both" lies in two folders and is taken from the one listed earlier.
  AssetUtils::AddSearchPath("?");
  AssetUtils::AddSearchPath(persistent + "/?");
  AssetUtils::AddSearchPath(features + "/?");

  EXPECT_EQ(AssetUtils::FindFile(""), "");
  EXPECT_EQ(AssetUtils::FindFile("both"), persistent + "/both") << "the persistent folder comes first";
  EXPECT_EQ(AssetUtils::FindFile("only_here"), features + "/only_here");
  EXPECT_EQ(AssetUtils::FindFile("a_folder"), features + "/a_folder") << "a folder is found too";
  EXPECT_EQ(AssetUtils::FindFile(features + "/only_here"), features + "/only_here") << "a full path as it is";
  // A name that no pattern turns into an existing path gives an empty text, not an error.
  EXPECT_EQ(AssetUtils::FindFile("missing"), "");
}

}  // namespace
}  // namespace velnari_test
