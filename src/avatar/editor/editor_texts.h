/*
 * Gathers the wording of the key-dictionary assembly in one place, as inline constexpr arrays that
 * several sources can include and still share one definition. The part, suit and assembler code
 * passes them to DIradi::Log's Debug or Error, while texts meant for the host go through
 * Log::Format and then Help::LogErrorToHost. Arguments are bound by number, so a text may place
 * {1} before {0}, but renumbering a placeholder means reordering the arguments at its call.
 */
#pragma once

// Every text the editor's key-dictionary assembly logs or sends to the
// host. {0}, {1}, {2} stand for the arguments, in order.
namespace Velnari::Characters::EditorText {

// One part (Help::StartAssembleCharacter).
inline constexpr char kPart[] = "Help::StartAssembleCharacter assetType => {0} name => {1} file => {2}";
// Logged when the request's avatar reference is already null as the part is applied, one frame
// after the routine was started. The request's callback still runs.
inline constexpr char kNoCharacter[] = "Help::StartAssembleCharacter character is gone assetType => {0}";
// Covers a save folder that comes back as just "/", where a bundle path would otherwise begin at
// the file system's root.
inline constexpr char kNoFolder[] = "Help::StartAssembleCharacter no feature-bundle folder assetType => {0}";
// {1} is the file name when that is the one refused, otherwise the item name. For a suit only the
// file name is checked.
inline constexpr char kRefusedName[] =
    "Help::StartAssembleCharacter refused name \"{1}\" assetType => {0}: not a plain file name";
// A debug line and not an error, because the slot table leaves such kinds out on purpose: a shoe
// on the female template or an eyelash on the male one has slot -1. {1} is the avatar's sex.
inline constexpr char kNotApplied[] = "Help::StartAssembleCharacter nothing to apply for assetType => {0} on {1}";
// Used both for a slot number beyond the avatar's updater list and for an entry that holds no
// updater.
inline constexpr char kEmptySlot[] = "Help::StartAssembleCharacter slot {1} is empty assetType => {0}";
// {2} is the updater class the row's operation needs, so an eyelash request that finds another
// class in slot 10 reads "slot 10 holds no EyelashUpdater".
inline constexpr char kWrongSlot[] = "Help::StartAssembleCharacter slot {1} holds no {2} assetType => {0}";
// {1} is the text of an exception caught around the part, which keeps one bad part from stopping
// the callback its assembly waits for.
inline constexpr char kPartFailed[] = "Help::StartAssembleCharacter assetType => {0} failed: {1}";
// By the time this is logged the suit's garments have been handed to their slots; just the work on
// the body is left out.
inline constexpr char kSuitNoBody[] =
    "Help::StartAssembleCharacter suit {0}: no Velnari/Body material, texture and skin colour skipped";
// {1} is the file name inside the suit's folder. The template's own body texture is put on in its
// place, and the skin colour is still set.
inline constexpr char kSuitBodyTexture[] = "Help::StartAssembleCharacter suit {0}: body texture {1} did not load";

// The assemblers.
inline constexpr char kCopyEntry[] = "InitAssembleCharacter::StartAssembleSelfCharacter {0} => {1}";
// The assembly goes on after this line, from whatever the preferences already hold for the
// avatar's sex.
inline constexpr char kOtherSexMap[] =
    "InitAssembleCharacter::StartAssembleSelfCharacter the stored map is not of this avatar's sex; nothing copied";
// {0} is the ProfileError's message. The map then counts as empty, unless a sex choice replaces it
// with a default.
inline constexpr char kProfileUnreadable[] = "InitAssembleCharacter::StartAssembleSelfCharacter {0}";
inline constexpr char kDoubleProfileUnreadable[] = "AssembleDoubleCharacter::initOtherCharacter {0}";
// Not the end of the request: SendJson logs it and goes on to the fetch.
inline constexpr char kSendJsonProfileUnreadable[] = "InitCharacer::SendJson {0}";
// The write failed, yet SaveCharacterJson still returns the map it collected.
inline constexpr char kSaveFailed[] = "InitAssembleCharacter::SaveCharacterJson Character.json was not written";

// Both avatars and a migrated profile.
inline constexpr char kOtherExists[] = "AssembleDoubleCharacter::initOtherCharacter the other avatar exists already";
inline constexpr char kNoTemplate[] = "AssembleDoubleCharacter::initOtherCharacter no template for {0}";
inline constexpr char kNoAssembler[] = "AssembleDoubleCharacter::initOtherCharacter {0} carries no {1}";
inline constexpr char kDoubleNoFetch[] =
    "AssembleDoubleCharacter::initOtherCharacter the other-profile fetch is not part of this build; {0} not fetched";
// Goes to the host as an error and is followed by the download status "failure", so the host is
// not left waiting for an outcome.
inline constexpr char kSendJsonNoFetch[] =
    "InitCharacer::SendJson the other-profile fetch is not part of this build; {0} not fetched";
// The three causes share one text because SendJson sees the same empty string for each of them;
// the host is told "false".
inline constexpr char kSendJsonEmpty[] = "InitCharacer::SendJson {0} is missing, empty or not JSON";
inline constexpr char kFetched[] = "InitCharacer::SendJson bundles of {0} fetched";

// The other-profile fetch.
inline constexpr char kFetchStart[] = "DownLoadOtherCharaterBundles::DownLoadOtherWithJson {0}";
inline constexpr char kFetchUnreadable[] = "DownLoadOtherCharaterBundles::DownLoadOtherWithJson {0}: {1}";
inline constexpr char kFetchNoSaveName[] =
    "DownLoadOtherCharaterBundles::DownLoadOrCopyAssetBundle {0} names an item with no save name; not fetched";
inline constexpr char kFetchItemFailed[] = "DownLoadOtherCharaterBundles {0} was not fetched: {1}";
inline constexpr char kFetchNetwork[] = "DownLoadOtherCharaterBundles network status {0}";

// The profile migration (OldJsonToNewJson).
inline constexpr char kOldMissing[] = "老json文件不存在";
// Says that everything is a default resource and the new JSON file is being saved.
inline constexpr char kAllDefault[] = "都是默认资源保存新json文件";
// Says that the server is being asked for the resources' download paths.
inline constexpr char kAskServer[] = "请求服务器接口获取资源下载路径";
inline constexpr char kRequestText[] = "requestSts=={0}";
/// {0} the key, {1} the bundle name of an item asked for by itself.
inline constexpr char kAskedItem[] = "OldJsonToNewJson asks for {0} => {1}";
inline constexpr char kNewCount[] = "newDictionary.count=={0}";
inline constexpr char kNeedCount[] = "needRequesDictionary.count=={0}";
/// {0} the number of "#"-pieces of an answer's "res_name".
inline constexpr char kAnswerPieces[] = "OldJsonToNewJson res_name pieces=={0}";
inline constexpr char kNotSuit[] = "我不是套装";
inline constexpr char kSaveNew[] = "保存新json文件";
// Says "request failed", with the detail in {0}.
inline constexpr char kRequestFailed[] = "请求失败=={0}";
/// {0} the old file's path, {1} why it cannot be read.
inline constexpr char kOldUnreadable[] = "OldJsonToNewJson {0} is no JSON object with members: {1}";
/// {0} the old file's path.
inline constexpr char kNewNotWritten[] = "OldJsonToNewJson Character.json was not written; {0} is kept";
inline constexpr char kNoArray[] = "OldJsonToNewJson the answer's data is no array";
inline constexpr char kStillWaiting[] = "OldJsonToNewJson a conversion waits for the server; this request is ignored";
/// {0} the feature's "assetID", {1} its colour as read.
inline constexpr char kBadColour[] = "OldJsonToNewJson {0}: the colour {1} is not four numbers; left out";
inline constexpr char kNoLoader[] = "OldJsonToNewJson has no InitCharacer; {0} goes to no loader";

// The friend preview.
inline constexpr char kFriendNoFetch[] =
    "FriendPreview::ShowFriend the other-profile fetch is not part of this build; {0} not fetched";
inline constexpr char kFriendNoTemplate[] = "FriendPreview::ShowFriend no template for {0}";

}  // namespace Velnari::Characters::EditorText
