#pragma once

// Every text the file, texture and device helpers of `Help` log. {0}, {1},
// {2} stand for the arguments, in order.
namespace Velnari::Help::HelpText {

// The version gate and the device.
inline constexpr char kAppVersion[] = "app_version===";
inline constexpr char kScreenSize[] = "Screen.width = {0}Screen.height == {1}";

// Names joined to the feature-bundle folder: {0} the helper, {1} the name.
inline constexpr char kRefusedName[] = "{0}: refused the name \"{1}\": not a plain file name inside the feature folder";
inline constexpr char kNoFeatureFolder[] = "{0}: the host gives no feature folder";
inline constexpr char kCannotDelete[] = "DelAssetBundleWithSaveName: cannot delete {0}: {1}";

// Copying.
inline constexpr char kCopyNoSource[] = "CopyFileToPath {0} => {1} : the source is missing";
inline constexpr char kCopyFailed[] = "CopyFileToPath {0} => {1} : {2}";

// Unzipping: {0} the archive, {1} the output folder, {2} the result code
// and {3} what went wrong.
inline constexpr char kUnzipFailed[] = "Unzip {0} => {1} : code {2}, {3}";
inline constexpr char kUnzipOutsideFolder[] = "the output folder is not a plain name inside the feature folder";
inline constexpr char kUnzipCannotOpen[] = "the archive cannot be opened: {0}";
inline constexpr char kUnzipUnsafeEntry[] = "entry \"{0}\" is refused: only plain relative names of files and folders";
inline constexpr char kUnzipLinkEntry[] = "entry \"{0}\" is refused: it is not a regular file or a folder";
inline constexpr char kUnzipCannotRead[] = "entry \"{0}\" cannot be read: {1}";
inline constexpr char kUnzipCannotWrite[] = "\"{0}\" cannot be written: {1}";
inline constexpr char kUnzipShortEntry[] = "entry \"{0}\" holds {1} bytes where its header says {2}";
inline constexpr char kUnzipRepeatedEntry[] = "entry \"{0}\" comes twice";
inline constexpr char kUnzipTooManyEntries[] = "the archive has {0} entries; at most {1} are taken";
inline constexpr char kUnzipTooLarge[] = "the archive unpacks to more than {0} bytes";

// The suit folder and other files.
inline constexpr char kFileVisited[] = "fileStr====";
inline constexpr char kSuitNoFolder[] = "GetfilePathWithRootFilePath: no folder {0}";
inline constexpr char kSuitTwice[] = "GetfilePathWithRootFilePath: {0} is a second \"{1}\" part; {2} is kept";
inline constexpr char kNotJson[] = "GetOtherJsonWithPath: {0} is not JSON: {1}";

// Textures.
inline constexpr char kImageTime[] = "IO加载用时:{0}";
inline constexpr char kImageMissing[] = "LoadExistsImageWithPath: no file {0}";
inline constexpr char kImageUnreadable[] = "LoadExistsImageWithPath: {0}";
inline constexpr char kTextureUndecodable[] = "CreateTexture: {0}";

}  // namespace Velnari::Help::HelpText
