/*
 * Keeps the wording of the assembly's messages in one place, as compile-time format strings. Many
 * failures have two texts: a short one for the console and a Host one that also names the file,
 * feature type or folder. The two often take different arguments, so changing a placeholder means
 * changing the matching format call.
 */
#pragma once

// Every text the avatar assembly logs. {0}, {1}, {2} stand for the
// arguments, in order.
namespace Velnari::Characters::AssemblyText {

// Covers two cases: the template did not open, or its copy has no Character on its root.
inline constexpr char kCreateFailed[] = "CharacterManager::CreateCharacter characterGo is error";
inline constexpr char kStopNoAvatar[] = "CharacterManager::StopCharacterAnim param is error";
inline constexpr char kReplayNoAvatar[] = "CharacterManager::RePlayCharacterAnim param is error";

inline constexpr char kNoPath[] = "CharacterManager::AssembleCharacter param characterjsonPath error";
inline constexpr char kEmptyText[] = "CharacterManager::AssembleCharacter characterJsonStr is empty";
inline constexpr char kText[] = "CharacterManager::AssembleCharacter jsonStr => {0}";
inline constexpr char kParseError[] = "CharacterManager::AssembleCharacter parse error";
// Follows kCreateFailed when a template is missing, but stands alone when the character type
// matches no template pair.
inline constexpr char kNoAvatarMade[] = "CharacterManager::AssembleCharacter Create Character is null";

// What the host hears of a description that cannot be read ({0} its file,
// {1} why) and of an item skipped ({0} the feature type's name, {1} the name
// or folder looked for); a refused bundle or a missing asset is the bundle
// cache's one report.
inline constexpr char kNoPathHost[] = "CharacterManager::AssembleCharacter no description file given";
inline constexpr char kEmptyTextHost[] = "CharacterManager::AssembleCharacter {0} cannot be read or is empty";
inline constexpr char kParseErrorHost[] = "CharacterManager::AssembleCharacter {0} parse error: {1}";
// Used for a description read from a file; one handed in as data has no file to name and reports
// kNoFeatureList to both sides.
inline constexpr char kNoFeatureListHost[] = "CharacterManager::AssembleCharacter {0} has no feature list";
inline constexpr char kNoAvatarMadeHost[] = "CharacterManager::AssembleCharacter {0}: no avatar template for it";
inline constexpr char kNoAssetNameHost[] = "updateCharacterFeature item skipped => {0}: no asset name";
// {1} is the folder joined with the final asset name, so a face-tracked item "h01" shows up here
// as "bs_h01".
inline constexpr char kNoBundleHost[] = "updateCharacterFeature item skipped => {0}: no bundle file {1}";
inline constexpr char kNoFolderHost[] = "updateCharacterFeature item skipped => {0}: no parts in folder {1}";
// The quotes mark where the folder begins and ends, so an empty one or a trailing space can be
// seen.
inline constexpr char kRefusedFolderHost[] =
    "updateCharacterFeature item skipped => {0}: refused folder \"{1}\": not a path of plain names";

inline constexpr char kNoCharacter[] = "updateCharacterFeature param character is null";
inline constexpr char kNoFeatureList[] = "updateCharacterFeature featureDataLst is null";
inline constexpr char kNoFeature[] = "updateCharacterFeature param featuredata is null";
inline constexpr char kFeatureType[] = "updateCharacterFeature FeatureType {0}";
// Names no type itself; the kFeatureType line logged just before it tells which slot was empty.
// Both are debug output, and the host hears nothing.
inline constexpr char kNoUpdater[] = "updateCharacterFeature featureUpdater is null";
inline constexpr char kNoAssetName[] = "updateCharacterFeature assetName is null";
inline constexpr char kNoBundle[] = "updateCharacterFeature abName is null => {0}";
inline constexpr char kBundle[] = "updateCharacterFeature abName => {0}, assetName => {1}, featureType => {2}";
inline constexpr char kNoAsset[] = "updateCharacterFeature skinObj is null => {0}";

// Failures of the colour step go to the console only, so these texts have no Host partner.
inline constexpr char kColorNoCharacter[] = "UpdateCharacterFeatureColor param character is null";
inline constexpr char kColorNoFeature[] = "UpdateCharacterFeatureColor param featuredata is null";
inline constexpr char kColorFeature[] = "UpdateCharacterFeatureColor featureType => {0} colorData => {1}";
inline constexpr char kColorNoUpdater[] = "UpdateCharacterFeatureColor featureUpdater is null";

inline constexpr char kStopAnimNoAvatar[] = "CharacterManager::StopCharacterAnim param is error";
inline constexpr char kReplayAnimNoAvatar[] = "CharacterManager::RePlayCharacterAnim param is error";
inline constexpr char kPreviewTurn[] = "Turn takes a number of degrees, not \"{0}\"";
inline constexpr char kPreviewPose[] = "Pose takes \"rest\" or \"reach\", not \"{0}\"";
inline constexpr char kPreviewFeature[] = "ChangeFeatureWithJson takes one description entry, not \"{0}\"";
inline constexpr char kPreviewPlay[] = "Play takes the name of an idle's operation, such as \"PlayDefaultBreathAnim\", not \"{0}\"";
inline constexpr char kPreviewFrame[] = "Frame takes the name of an object of the scene, not \"{0}\"";

}  // namespace Velnari::Characters::AssemblyText
