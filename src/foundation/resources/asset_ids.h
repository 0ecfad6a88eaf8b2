#pragma once

#include <string>
#include <string_view>

#include "foundation/resources/asset_type.h"

namespace Velnari::Resources {

/// Asset IDs are "assets/" + sex + "/" + kind + "/" + item; a thumbnail's
/// ID is its asset's ID with "thumbnails/" in front.
inline constexpr std::string_view ROOT_DIR = "assets/";
inline constexpr std::string_view THUMBNAIL_PREFIX = "thumbnails/";

std::string MakeAssetID(Sex sex, AssetType type, std::string_view item);
/// The prefix every asset ID of this sex and kind begins with.
std::string AssetIDPrefix(Sex sex, AssetType type);
/// The asset ID of a thumbnail ID: without "thumbnails/" when it begins
/// with it, otherwise the ID unchanged.
std::string GetAssetID(std::string_view thumbnailID);
/// The folder part of `eyeMakeupID` followed by the last part of `eyeShapeID`.
std::string CombineSubAssetID(std::string_view eyeShapeID, std::string_view eyeMakeupID);

}  // namespace Velnari::Resources
