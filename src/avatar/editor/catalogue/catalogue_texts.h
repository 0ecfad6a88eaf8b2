/*
 * Holds the log formats as inline constants, so every file that includes them shares one
 * definition. The placeholders are filled in the order of the arguments at the log call, so a text
 * and its calls must change together.
 */
#pragma once

// Every text the editor's catalogue panels log. {0} stands for the first
// argument, {1} for the second.
namespace Velnari::Characters::CatalogueText {

inline constexpr char kNoReply[] = "{0} reply without \"ReqestResult\"; the list shown stays";
// The second argument is the reason ListData found, such as "its list is no array".
inline constexpr char kNotAList[] = "{0} reply is no list ({1}); the list shown stays";
inline constexpr char kRequestFailed[] = "{0} request failed: {1}";
// The last word holds because ReadCache deletes the file right after logging this.
inline constexpr char kCacheUnreadable[] = "{0} cache {1} does not read as a list ({2}); removed";
inline constexpr char kCacheWriteFailed[] = "{0} cache {1} not written: {2}";
inline constexpr char kBadColour[] = "Catalogue colour record {0} skipped: {1}";
// The second argument is "label" or "item", by which template the record needed.
inline constexpr char kNoTemplate[] = "{0} has no {1} template; record {2} skipped";
inline constexpr char kNoCell[] = "{0} template {1} carries no item cell; record {2} skipped";
inline constexpr char kNoTopBar[] = "{0} found no \"Top bar\"";
inline constexpr char kClearItem[] = "ClearItem=={0}";
inline constexpr char kDeletItem[] = "DeletItem=={0}";
inline constexpr char kNoDownloadBlocker[] = "Download blocker is missing!";
inline constexpr char kNoMixedLayout[] = "MixedLayoutGroup is missing!";
inline constexpr char kNoSkinGrid[] = "SkinColorToggle has no grid";
inline constexpr char kIsChange[] = "FeatureTypeInit is_change = {0}";
inline constexpr char kBodyTypes[] = "FeatureTypeInit body types {0}";
inline constexpr char kBodyTypeFailed[] = "FeatureTypeInit request failed: {0}";
inline constexpr char kNoTabTemplate[] = "FeatureTypeInit has no tab template";

}  // namespace Velnari::Characters::CatalogueText
