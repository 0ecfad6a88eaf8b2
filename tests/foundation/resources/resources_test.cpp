// Asset IDs, kind names and the manifest's colour lists.

#include <gmock/gmock.h>

#include "foundation/resources/asset_ids.h"
#include "foundation/resources/manifest_extra.h"

namespace velnari_test {
namespace {

using namespace Velnari::Resources;
using ::testing::ElementsAre;

// Checks the text side of resources: building and taking apart asset IDs, turning kinds into names
// and back, and looking up and merging the colour lists of a manifest. The functions are called
// directly on literal strings, with no engine or files behind them. Kinds appear as plain numbers
// in the JSON and as enum values in the checks, so those numbers are part of the stored format.
TEST(AssetIds, NameKindsAndThumbnails) {
  EXPECT_EQ(MakeAssetID(Sex::female, AssetType::gif, "wave"), "assets/female/gif/wave");
  EXPECT_EQ(MakeAssetID(Sex::male, AssetType::headblusher, "a"), "assets/male/headblusher/a");
  const struct {
    const char* thumbnail;
    const char* asset;
  } cases[] = {
      {"thumbnails/assets/female/top/t1", "assets/female/top/t1"},
      {"assets/female/top/t1", "assets/female/top/t1"},  // no prefix: unchanged
      {"thumb", "thumb"},                                  // shorter than the prefix: never fails
      {"", ""},
  };
  for (const auto& c : cases) EXPECT_EQ(GetAssetID(c.thumbnail), c.asset) << c.thumbnail;
  // The kind comes from the second ID and the last part from the first: eyemakeup with shape_02,
  // while "glow" is dropped.
  EXPECT_EQ(CombineSubAssetID("assets/female/eyeshape/shape_02", "assets/female/eyemakeup/glow"),
            "assets/female/eyemakeup/shape_02");
}

TEST(AssetIds, KindNamesRoundTrip) {
  // A sample from the separate number ranges, not the full list of kinds.
  for (int value : {0, 4, 12, 17, 106, 201, 307, 310}) {
    const auto type = static_cast<AssetType>(value);
    ASSERT_FALSE(AssetTypeName(type).empty()) << value;
    EXPECT_EQ(ParseAssetType(AssetTypeName(type)), type);
  }
  // A number without a kind gives an empty name, and parsing is case-sensitive, so "Top" gives no
  // value.
  EXPECT_EQ(AssetTypeName(static_cast<AssetType>(18)), "");
  EXPECT_EQ(ParseAssetType("Top"), std::nullopt);
}

TEST(ManifestColours, OwnListFirstThenTheCommonOne) {
  // Type 4 is the haircut and type 0 the top. The male list has an empty entry for 4 and a filled
  // one for 0, which covers the fallback and the direct hit.
  const std::string json = R"({
    "assetOrder": [],
    "commonFeatureColors": [{"type": 4, "colors": [{"r": 1, "g": 2, "b": 3, "a": 255}]}],
    "maleFeatureColors": [{"type": 4, "colors": []}, {"type": 0, "colors": [{"r": 9, "g": 9, "b": 9, "a": 9}]}],
    "femaleFeatureColors": []})";
  const auto data = AssetManifestExtraData::FromJson(json);
  EXPECT_THAT(data.GetColors(Sex::male, AssetType::haircut), testing::Optional(ElementsAre(Color32{1, 2, 3, 255})))
      << "an empty own list falls back to the common one";
  EXPECT_THAT(data.GetColors(Sex::male, AssetType::top), testing::Optional(ElementsAre(Color32{9, 9, 9, 9})));
  // The female list is empty and the common one knows only type 4, so the result is no value, not
  // an empty list.
  EXPECT_EQ(data.GetColors(Sex::female, AssetType::top), std::nullopt);
}

TEST(ManifestColours, UpdateMergesEntriesByKind) {
  // The red channel carries the value, which shows later which manifest an entry came from.
  auto entry = [](int type, int value) {
    return "{\"type\": " + std::to_string(type) + ", \"colors\": [{\"r\": " + std::to_string(value) +
           ", \"g\": 0, \"b\": 0, \"a\": 255}]}";
  };
  const std::string old_info = "{\"assetOrder\": [\"a\"], \"commonFeatureColors\": [" + entry(0, 1) + ", " +
                               entry(2, 2) + "], \"maleFeatureColors\": [], \"femaleFeatureColors\": []}";
  const std::string new_info = "{\"assetOrder\": [\"b\"], \"commonFeatureColors\": [" + entry(2, 3) + ", " +
                               entry(4, 4) + "], \"maleFeatureColors\": [], \"femaleFeatureColors\": []}";
  const auto merged = AssetManifestExtraData::FromJson(AssetManifestExtraData::UpdateManifestExtra(old_info, new_info));
  // Stops the test on a wrong count, since the loop below indexes three entries. Type 0 stays from
  // the old text with red 1, type 2 is in both and takes the new red 3 in its old place, and type
  // 4 is added at the end with red 4.
  ASSERT_EQ(merged.commonFeatureColors.size(), 3u);
  const AssetType expected_types[] = {AssetType::top, AssetType::shoe, AssetType::haircut};
  const int expected_reds[] = {1, 3, 4};
  for (std::size_t i = 0; i < 3; ++i) {
    EXPECT_EQ(merged.commonFeatureColors[i].type, expected_types[i]);
    EXPECT_EQ(merged.commonFeatureColors[i].colors.at(0).r, expected_reds[i]);
  }
  // The asset order is replaced as a whole and not merged: "a" is gone.
  EXPECT_THAT(merged.assetOrder, ElementsAre("b"));
  // Old text that does not parse throws; it is not treated as an empty manifest.
  EXPECT_THROW(AssetManifestExtraData::UpdateManifestExtra("{", new_info), std::invalid_argument);
}

}  // namespace
}  // namespace velnari_test
