/*
 * Builds and takes apart asset IDs as plain text, without checking that the asset exists.
 */
#include "foundation/resources/asset_ids.h"

namespace Velnari::Resources {

// The prefix has no closing slash: male and top give "assets/male/top".
std::string AssetIDPrefix(Sex sex, AssetType type) {
  return std::string(ROOT_DIR) + std::string(SexName(sex)) + "/" + std::string(AssetTypeName(type));
}

std::string MakeAssetID(Sex sex, AssetType type, std::string_view item) {
  return AssetIDPrefix(sex, type) + "/" + std::string(item);
}

std::string GetAssetID(std::string_view thumbnailID) {
  // substr stops at the end of a shorter ID, so short or empty input simply fails the comparison.
  // One prefix at most is removed.
  if (thumbnailID.substr(0, THUMBNAIL_PREFIX.size()) == THUMBNAIL_PREFIX)
    thumbnailID.remove_prefix(THUMBNAIL_PREFIX.size());
  return std::string(thumbnailID);
}

// Takes the item from the shape and the place from the makeup: "assets/female/eyeshape/round" with
// "assets/female/eyemakeup/m1/x" gives "assets/female/eyemakeup/m1/round". A makeup ID without a
// slash has no folder, so the shape's last part comes back alone.
std::string CombineSubAssetID(std::string_view eyeShapeID, std::string_view eyeMakeupID) {
  const auto shape_slash = eyeShapeID.rfind('/');
  const std::string_view shape = shape_slash == std::string_view::npos ? eyeShapeID : eyeShapeID.substr(shape_slash + 1);
  const auto makeup_slash = eyeMakeupID.rfind('/');
  const std::string_view folder =
      makeup_slash == std::string_view::npos ? std::string_view() : eyeMakeupID.substr(0, makeup_slash + 1);
  return std::string(folder) + std::string(shape);
}

}  // namespace Velnari::Resources
