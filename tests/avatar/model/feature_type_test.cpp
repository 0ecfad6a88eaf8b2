// The feature table: one row per kind, slots that fill an avatar's slot
// table once each, the apply order, the "bs_" twins and the folder kinds.

#include "avatar/model/feature_type.h"

#include <algorithm>
#include <map>
#include <set>
#include <string>
#include <vector>

#include <gmock/gmock.h>

namespace velnari_test {
namespace {

using namespace Velnari::Characters;
using testing::ElementsAre;
using testing::UnorderedElementsAre;

// Feature numbers run in three blocks; a kind outside them would be missed here.
constexpr int kNumbers[][2] = {{100, 199}, {200, 299}, {300, 399}};

TEST(FeatureTable, HasOneRowPerKindAndFillsEverySlotOnce) {
  std::set<int> numbers, slots;
  std::set<std::string_view> names;
  for (const FeatureInfo& row : kFeatureTable) {
    EXPECT_TRUE(numbers.insert(static_cast<int>(row.type)).second) << row.name << " twice";
    EXPECT_TRUE(names.insert(row.name).second) << row.name;
    EXPECT_TRUE(slots.insert(row.slot).second) << row.name << " shares slot " << row.slot;
    EXPECT_EQ(FindFeature(row.type), &row);
    EXPECT_EQ(FindFeature(row.name), &row);
    EXPECT_EQ(FeatureTypeName(row.type), row.name);
  }
  EXPECT_EQ(kFeatureSlotCount, 25) << "the avatar templates' slot table";
  ASSERT_EQ(slots.size(), static_cast<std::size_t>(kFeatureSlotCount));
  EXPECT_EQ(*slots.begin(), 0);
  EXPECT_EQ(*slots.rbegin(), kFeatureSlotCount - 1);

  // Every number of the three blocks that is a kind has its row, and no other has one.
  int kinds = 0;
  for (const auto& block : kNumbers)
    for (int n = block[0]; n <= block[1]; ++n) kinds += FindFeature(static_cast<FeatureType>(n)) != nullptr;
  EXPECT_EQ(kinds, kFeatureSlotCount);
  EXPECT_EQ(FindFeature(static_cast<FeatureType>(999)), nullptr);
  EXPECT_EQ(FeatureTypeName(static_cast<FeatureType>(999)), "999");
  EXPECT_EQ(FeatureSlot(static_cast<FeatureType>(999)), 0) << "a number that is no kind reads slot 0";
  EXPECT_EQ(FindFeature("Hair"), nullptr) << "names are matched exactly";
}

TEST(FeatureTable, AppliesInNumericOrder) {
  std::vector<int> order;
  for (const FeatureInfo& row : kFeatureTable) order.push_back(static_cast<int>(row.type));
  EXPECT_TRUE(std::is_sorted(order.begin(), order.end()));
  // The hair colour comes after the face tattoo and before the make-up,
  // although its slot is the last.
  EXPECT_EQ(kFeatureTable[13].type, FeatureType::hairColor);
  EXPECT_EQ(kFeatureTable[13].slot, 24);
}

TEST(FeatureTable, SaysWhichKindsHaveTwinsAndWhichAreFoldersOfParts) {
  std::vector<std::string_view> twins, none;
  std::map<std::string_view, std::vector<std::string_view>> parts;
  for (const FeatureInfo& row : kFeatureTable) {
    if (row.faceTrackedTwin) twins.push_back(row.name);
    if (row.item == FeatureItem::none) none.push_back(row.name);
    if (row.item == FeatureItem::parts) parts[row.name] = {row.partKeys[0], row.partKeys[1]};
    if (row.item != FeatureItem::parts)
      EXPECT_TRUE(row.partKeys[0].empty() && row.partKeys[1].empty()) << row.name << " has no parts";
  }
  EXPECT_THAT(twins, UnorderedElementsAre("hair", "head", "eyebrow", "eyeshape", "glass", "earrings", "headWear"));
  EXPECT_THAT(none, UnorderedElementsAre("skinColor", "hairColor"));
  EXPECT_EQ(parts.size(), 3u);
  EXPECT_THAT(parts["freckle"], ElementsAre("head", "eye"));
  EXPECT_THAT(parts["headTattoo"], ElementsAre("head", "eye"));
  EXPECT_THAT(parts["suit"], ElementsAre("top", "bottom"));
}

}  // namespace
}  // namespace velnari_test
