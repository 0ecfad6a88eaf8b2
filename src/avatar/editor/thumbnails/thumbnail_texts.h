/*
 * Keeps the message texts of the thumbnail widgets as named constants, so call sites pass a name
 * and its arguments instead of a literal. Placeholders count from {0}, and their number has to
 * match the arguments at the call.
 */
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
// The text says "Update" where the constant says retry, so search a log for the text.
inline constexpr char kNoRetrySprite[] = "Update sprite is missing!";
// A grid without a group logs this when it starts and again for each cell it has a template for,
// so one missing group can fill many lines.
inline constexpr char kNoToggleGroup[] = "ToggleGroup is missing!";
// Logged once, as the grid starts; the grid still runs, and each cell that needs the template then
// logs the next text.
inline constexpr char kNoToggleTemplate[] = "IconContainer has no toggle template";
// {0} is the thumbnail ID. It covers the label and the toggle template alike, and also a template
// object that carries no Icon.
inline constexpr char kNoIconTemplate[] = "IconContainer has no template for {0}";

// Thumbnails and their items.
inline constexpr char kLoadThumbnailFailed[] = "Load thumbnail failed, asset ID : {0}";
// For a request that returned no task at all.
inline constexpr char kCreateLoadTaskFailed[] = "Create load task failed, asset ID : {0}";
// For a task that exists but has neither succeeded nor is still processing when the queue looks at
// it.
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

// The item download cells.
inline constexpr char kIconFailed[] = "DownLoadIconImage icon of {0} did not load";
inline constexpr char kLabelRecord[] = "DownLoadIconImage record {0} names no usable item; shown as a label";
// Takes two arguments, the item first and the reason second.
inline constexpr char kDownloadFailed[] = "DownLoadIconImage download of {0} failed: {1}";
inline constexpr char kDeletePartial[] = "DownLoadIconImage deletes the partial bundle {0}";
inline constexpr char kSavedMissing[] = "DownLoadIconImage download of {0} saved, but its file is not in the feature folder";
inline constexpr char kUnzipFailed[] = "DownLoadSuit unzip of {0} failed: {1}";
inline constexpr char kNetworkLost[] = "DownLoadIconImage network lost while downloading {0}";
inline constexpr char kNotABundle[] = "DownLoadIconImage {0} is no bundle: deleted, to download again";
inline constexpr char kToggleChanged[] = "FeatureItemToggle {0} isOn => {1}";
inline constexpr char kNoAvatar[] = "No avatar below {0}";
inline constexpr char kNotASuit[] = "Loaded asset is not ClothesSuitAsset, name : {0}";
inline constexpr char kSuitPartFailed[] = "Download clothes asset failed, asset ID : {0}";

}  // namespace Velnari::Characters::ThumbnailText
