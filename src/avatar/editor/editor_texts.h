#pragma once

// Every text the editor's key-dictionary assembly logs or sends to the
// host. {0}, {1}, {2} stand for the arguments, in order.
namespace Velnari::Characters::EditorText {

// One part (Help::StartAssembleCharacter).
inline constexpr char kPart[] = "Help::StartAssembleCharacter assetType => {0} name => {1} file => {2}";
inline constexpr char kNoCharacter[] = "Help::StartAssembleCharacter character is gone assetType => {0}";
inline constexpr char kNoFolder[] = "Help::StartAssembleCharacter no feature-bundle folder assetType => {0}";
inline constexpr char kRefusedName[] =
    "Help::StartAssembleCharacter refused name \"{1}\" assetType => {0}: not a plain file name";
inline constexpr char kNotApplied[] = "Help::StartAssembleCharacter nothing to apply for assetType => {0} on {1}";
inline constexpr char kEmptySlot[] = "Help::StartAssembleCharacter slot {1} is empty assetType => {0}";
inline constexpr char kWrongSlot[] = "Help::StartAssembleCharacter slot {1} holds no {2} assetType => {0}";
inline constexpr char kPartFailed[] = "Help::StartAssembleCharacter assetType => {0} failed: {1}";
inline constexpr char kSuitNoBody[] =
    "Help::StartAssembleCharacter suit {0}: no Velnari/Body material, texture and skin colour skipped";
inline constexpr char kSuitBodyTexture[] = "Help::StartAssembleCharacter suit {0}: body texture {1} did not load";

// The assemblers.
inline constexpr char kCopyEntry[] = "InitAssembleCharacter::StartAssembleSelfCharacter {0} => {1}";
inline constexpr char kOtherSexMap[] =
    "InitAssembleCharacter::StartAssembleSelfCharacter the stored map is not of this avatar's sex; nothing copied";
inline constexpr char kProfileUnreadable[] = "InitAssembleCharacter::StartAssembleSelfCharacter {0}";
inline constexpr char kDoubleProfileUnreadable[] = "AssembleDoubleCharacter::initOtherCharacter {0}";
inline constexpr char kSendJsonProfileUnreadable[] = "InitCharacer::SendJson {0}";
inline constexpr char kSaveFailed[] = "InitAssembleCharacter::SaveCharacterJson Character.json was not written";

// Both avatars and a migrated profile.
inline constexpr char kOtherExists[] = "AssembleDoubleCharacter::initOtherCharacter the other avatar exists already";
inline constexpr char kNoTemplate[] = "AssembleDoubleCharacter::initOtherCharacter no template for {0}";
inline constexpr char kNoAssembler[] = "AssembleDoubleCharacter::initOtherCharacter {0} carries no {1}";
inline constexpr char kDoubleNoFetch[] =
    "AssembleDoubleCharacter::initOtherCharacter the other-profile fetch is not part of this build; {0} not fetched";
inline constexpr char kSendJsonNoFetch[] =
    "InitCharacer::SendJson the other-profile fetch is not part of this build; {0} not fetched";
inline constexpr char kSendJsonEmpty[] = "InitCharacer::SendJson {0} is missing, empty or not JSON";
inline constexpr char kFetched[] = "InitCharacer::SendJson bundles of {0} fetched";

// The other-profile fetch.
inline constexpr char kFetchStart[] = "DownLoadOtherCharaterBundles::DownLoadOtherWithJson {0}";
inline constexpr char kFetchUnreadable[] = "DownLoadOtherCharaterBundles::DownLoadOtherWithJson {0}: {1}";
inline constexpr char kFetchNoSaveName[] =
    "DownLoadOtherCharaterBundles::DownLoadOrCopyAssetBundle {0} names an item with no save name; not fetched";
inline constexpr char kFetchItemFailed[] = "DownLoadOtherCharaterBundles {0} was not fetched: {1}";
inline constexpr char kFetchNetwork[] = "DownLoadOtherCharaterBundles network status {0}";

// The friend preview.
inline constexpr char kFriendNoFetch[] =
    "FriendPreview::ShowFriend the other-profile fetch is not part of this build; {0} not fetched";
inline constexpr char kFriendNoTemplate[] = "FriendPreview::ShowFriend no template for {0}";

}  // namespace Velnari::Characters::EditorText
