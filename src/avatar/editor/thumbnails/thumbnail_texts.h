#pragma once

// Every text the editor's thumbnail widgets, windows and colour swatches log
// or send to the host. {0} stands for the argument.
namespace Velnari::Characters::ThumbnailText {

// Missing scene references.
inline constexpr char kNoRawImage[] = "Raw image is missing!";
inline constexpr char kNoIconDownloadingImage[] = "Thumbnail downloading image is missing!";
inline constexpr char kNoToggle[] = "Toggle is missing!";
inline constexpr char kNoFeatureImage[] = "Feature image is missing!";
inline constexpr char kNoDownloadingImage[] = "Downloading image is missing!";
inline constexpr char kNoDownloadButton[] = "Download button is missing!";
inline constexpr char kNoStatusImage[] = "Status image is missing!";
inline constexpr char kNoDownloadingSprite[] = "Downloading sprite is missing!";
inline constexpr char kNoRetrySprite[] = "Update sprite is missing!";
inline constexpr char kNoToggleGroup[] = "ToggleGroup is missing!";
inline constexpr char kNoToggleTemplate[] = "IconContainer has no toggle template";
inline constexpr char kNoIconTemplate[] = "IconContainer has no template for {0}";

// Thumbnails and their items.
inline constexpr char kLoadThumbnailFailed[] = "Load thumbnail failed, asset ID : {0}";
inline constexpr char kCreateLoadTaskFailed[] = "Create load task failed, asset ID : {0}";
inline constexpr char kLoadAssetFailed[] = "Load asset failed, asset ID : {0}";
inline constexpr char kLabelTypeError[] = "Loaded ThumbnailLabelAsset type error, aseet ID : {0}";
inline constexpr char kNotReady[] = "Thumbnail is not ready, click event blocked";
inline constexpr char kNetworkTip[] = "[TIP] Network disconnected";
inline constexpr char kNetworkToast[] = "Network disconnected.Check your network.";

// The windows.
inline constexpr char kUpdateClick[] = "OnUpdateClick invoked!";
inline constexpr char kGoToAppStore[] = "Go2AppStore";

// The colour swatches.
inline constexpr char kNoBackground[] = "Background image is missing!";
inline constexpr char kNoImage[] = "Image is missing!";
inline constexpr char kNoSwatchTemplate[] = "ColorGrid has no swatch template; no swatches made";
inline constexpr char kNoSkinGrid[] = "SkinColorToggle has no grid";

}  // namespace Velnari::Characters::ThumbnailText
