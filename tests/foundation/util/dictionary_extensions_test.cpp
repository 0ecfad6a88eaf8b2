// Dictionary helpers and the two-key dictionary.

#include "foundation/util/dictionary_extensions.h"

#include <map>
#include <unordered_map>

#include <gtest/gtest.h>

#include "foundation/util/multi_key_dictionary.h"

namespace velnari_test {
namespace {

// Checks the helpers on ordered and unordered standard maps, then the nested maps of the two-key
// dictionary. The helpers also take a pointer to a map, and a null one gives the same empty result
// as an empty map or a missing key. In the listing the separator follows the last entry too.
TEST(DictionaryExtensions, MapToStringListsEntriesInOrder) {
  const std::map<int, bool> flags = {{1, true}, {2, false}};
  const std::map<std::string, float> weights = {{"a", 0.5f}};
  const std::map<int, bool>* none = nullptr;
  EXPECT_EQ(Velnari::MapToString(flags), "1-True | 2-False | ");
  EXPECT_EQ(Velnari::MapToString(weights), "a-0.5 | ");
  EXPECT_EQ(Velnari::MapToString(std::map<int, int>{}), "");
  EXPECT_EQ(Velnari::MapToString(none), "");
}

TEST(DictionaryExtensions, GetMapValueGivesTheEmptyValueWhenMissing) {
  std::unordered_map<std::string, std::string> paths = {{"hair", "g_hair_a000"}};
  const decltype(paths)* none = nullptr;
  EXPECT_EQ(Velnari::GetMapValue(paths, "hair"), "g_hair_a000");
  EXPECT_EQ(Velnari::GetMapValue(paths, "eyes"), "");
  EXPECT_EQ(Velnari::GetMapValue(none, "hair"), "");
  // Update replaces the value of a key that is there and adds one that is not.
  Velnari::Update(paths, "hair", "g_hair_b001");
  Velnari::Update(paths, "eyes", "e_a000");
  EXPECT_EQ(paths, (decltype(paths){{"hair", "g_hair_b001"}, {"eyes", "e_a000"}}));
}

TEST(MultiKeyDictionary, IndexingMakesTheInnerMap) {
  Velnari::Utils::MultiKeyDictionary<std::string, int, float> table;
  EXPECT_FALSE(table.ContainsKey("a", 1));
  // Merely indexing with an unknown first key inserts an empty inner map, as the next line shows;
  // ContainsKey inserts nothing.
  EXPECT_TRUE(table["a"].empty());
  EXPECT_TRUE(table.ContainsKey("a"));
  table["a"][1] = 2.5f;
  EXPECT_TRUE(table.ContainsKey("a", 1));
  EXPECT_FALSE(table.ContainsKey("a", 2));
  EXPECT_FALSE(table.ContainsKey("b", 1));
}

}  // namespace
}  // namespace velnari_test
