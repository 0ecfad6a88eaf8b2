// Avatar descriptions as the host writes them.

#include <gmock/gmock.h>

#include "avatar/model/character_data.h"
#include "foundation/util/help.h"
#include "support/engine_fixture.h"

namespace velnari_test {
namespace {

using namespace Velnari::Characters;
using ::testing::ElementsAre;

// Small JSON descriptions are parsed with CharacterData::FromJson, and the results are checked as
// the sex, the feature list and the map by type that ToMap builds. The last test parses no
// description: it splits colour strings into groups and converts them to RGB directly.
class CharacterDataTest : public EngineTest {};

TEST_F(CharacterDataTest, ReadsTheDescriptionAndKeepsTheFirstOfEachType) {
  const auto data = CharacterData::FromJson(R"j({"gender": 1, "custom": 7, "feature": [
      {"type": 102, "name": "b_hair_a024", "path": "store", "color": "HSB(30, 0.5, 0.4), HSB(20, 0.6, 0.3)"},
      {"type": 102, "name": "second", "path": "store"},
      {"type": 101, "color": "HSB(0, 0.1, 1)"}]})j");
  EXPECT_EQ(data.sex(), Velnari::Resources::Sex::male);
  EXPECT_EQ(data.custom, 7);
  // The map is keyed by type, so the two entries of type 102 fall together and three features
  // leave two keys.
  const auto map = data.ToMap();
  ASSERT_EQ(map.size(), 2u);
  EXPECT_EQ(map.at(102).name, "b_hair_a024");
  EXPECT_EQ(map.begin()->first, 101) << "in type order";
}

TEST_F(CharacterDataTest, OnlyGenderOneIsMale) {
  // The empty object covers a gender that is missing altogether, which reads the same as 0 or 2.
  for (const char* json : {R"({"gender": 0})", R"({"gender": 2})", "{}"})
    EXPECT_EQ(CharacterData::FromJson(json).sex(), Velnari::Resources::Sex::female) << json;
  EXPECT_TRUE(CharacterData::FromJson("{}").feature.empty());
}

TEST_F(CharacterDataTest, SplitsHairColourGroups) {
  // Commas also separate the numbers inside a group, so only the one between two closed groups may
  // split the string.
  EXPECT_THAT(SplitColorGroups("HSB(30, 0.5, 0.4), HSB(20, 0.6, 0.3)"),
              ElementsAre("HSB(30, 0.5, 0.4)", "HSB(20, 0.6, 0.3)"));
  EXPECT_THAT(SplitColorGroups("HSB(30, 0.5, 0.4, 0.5)"), ElementsAre("HSB(30, 0.5, 0.4, 0.5)"));
  EXPECT_THAT(SplitColorGroups(""), ElementsAre());
  const glm::vec4 with_fourth = Velnari::Help::HSB2RGB("HSB(30, 0.5, 0.4, 0.2)");
  const glm::vec4 without = Velnari::Help::HSB2RGB("HSB(30, 0.5, 0.4)");
  EXPECT_EQ(with_fourth, without) << "a fourth number changes nothing: the colour is opaque";
}

}  // namespace
}  // namespace velnari_test
