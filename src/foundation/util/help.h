#pragma once

#include <array>
#include <cstdint>
#include <map>
#include <memory>
#include <optional>
#include <span>
#include <stdexcept>
#include <string>
#include <string_view>
#include <vector>

#include <glm/glm.hpp>

#include "foundation/resources/asset_type.h"
#include "foundation/util/profile_map.h"

namespace engine {
class Material;
class Object;
class Texture;
}  // namespace engine

namespace Velnari::Help {

/// Preference key: integer 1 when the user's avatar must be rebuilt.
inline constexpr const char* CHARATER_IS_CHANGE = "characterIsChange";
/// Preference key: "1" after a sex switch in the editor.
inline constexpr const char* IS_FORM_SEX = "is_From_Sex";
inline constexpr const char* CharacterJsonName = "Character.json";
inline constexpr const char* RESULT = "result";
inline constexpr const char* SUCCES = "saveSucces";
inline constexpr const char* Fail = "saveFail";
inline constexpr const char* TIMEOUT = "Processing the request Timed Out!";
inline constexpr const char* ConnectionTimedOut = "Connection Timed Out!";
inline constexpr const char* ASSETS_NAME = "AssetsName";
inline constexpr const char* REQUEST_PAR = "requestPar";
inline constexpr const char* SAVE_BUNDLE_NAME = "SaveBundleName";
inline constexpr const char* NotNetWork = "Network disconnected.Check your network";
/// Tint of an item icon whose bundle is not on disk yet.
inline constexpr glm::vec4 DOWNLOAD_COLOR{1, 1, 1, 0.6f};

/// The built-in bundles of the two default profiles: the ten female ones in
/// map order, then the nine male ones.
inline constexpr std::array<std::string_view, 19> DEFAULT_AB_NAMES{
    "eyes_a000",    "g_eyebrow_a007", "g_eyelash00",  "none",           "g_eyep_a",
    "g_head_a",     "g_hair_a000",    "g_glasses_a000", "g_mouth_a001", "g_a000",
    "b_beard_a000", "eyes_a000",      "b_eyebrow_a011", "b_eyep_a",     "b_head_a",
    "b_hair_a024",  "b_glasses_a000", "b_mouth_a001",   "b_a020"};
/// The same names with the nine male ones first.
inline constexpr std::array<std::string_view, 19> DEFULT_IMAGE_ICON_NAME{
    "b_beard_a000", "eyes_a000",      "b_eyebrow_a011", "b_eyep_a",     "b_head_a",
    "b_hair_a024",  "b_glasses_a000", "b_mouth_a001",   "b_a020",       "eyes_a000",
    "g_eyebrow_a007", "g_eyelash00",  "none",           "g_eyep_a",     "g_head_a",
    "g_hair_a000",  "g_glasses_a000", "g_mouth_a001",   "g_a000"};
bool IsDefaultBundleName(std::string_view name);

// Host folders, asked on every use.

/// The host's feature-bundle folder with a trailing "/". `currentAbName` is not used.
std::string GetBodyABSaveFolder(const std::string& currentAbName = "");
/// The host's user-information folder with a trailing "/".
std::string GetCurrentUserInfoFolder();
/// The host's path of an avatar description: "0" the user's, "1" the other person's.
std::string GetCharacterJsonWithType(const std::string& type);

/// The pieces of `text` between the separators, empty ones too: "a//b" at
/// "/" gives "a", "", "b"; "" gives one empty piece.
std::vector<std::string> Split(const std::string& text, char separator);

// Bundle file names.

/// The fixed 32-bit hash of a text's UTF-16 code units, which names files
/// already stored on devices; it must never change.
std::int32_t StringHash(const std::string& text);
/// The hash in decimal; "" for an empty text.
std::string StringToHashCode(const std::string& text);
/// The Android URL (piece 1) of an item reference; "" without two pieces.
std::string GetCurrentPlanfromAssetsBundleUrl(const std::string& downloadUrl_all);
/// The item name (the last piece) of an item reference; any other text unchanged.
std::string GetCurrentAssetBunldeName(const std::string& name);
/// itemName + "_" + hash of url + itemName; "" when either is empty.
std::string GetItemResSaveNameWith(const std::string& url, const std::string& itemName);
/// The local file name of a profile value: a built-in name as it is, an item
/// reference's save name, or "".
std::string GetSaveBundleName(const std::string& assetBundleStr);
/// As GetSaveBundleName, but a value without a URL comes back unchanged.
std::string GetFilmBundleName(const std::string& assetBundleStr);

// Colour texts, always with "." as the decimal point.

/// "RGBA(r, g, b, a)" with three decimals each.
std::string ColorToRGBAText(const glm::vec4& color);
/// Reads "RGBA(r, g, b, a)", with or without blanks; white for an empty text
/// or one that is no colour.
glm::vec4 StringTOColol(const std::string& text);
/// Reads one "HSB(h, s, b)" group (a fourth number is ignored); white for an
/// empty text, one that is no colour, or values out of range. Always opaque.
glm::vec4 HSB2RGB(const std::string& text);

// Default profiles.

/// A new default female map (20 entries) or male map (18 entries).
ProfileMap getDefaultFemaleDict();
ProfileMap getDefaultMaleDict();
/// Adds `key` with its default: from the female map when the key contains
/// "female", else from the male map. A key without a default adds nothing.
void setDefaultValueWithKey(ProfileMap& map, const std::string& key);
/// The colour of a colour key in the default map of `sex`; white otherwise.
glm::vec4 GetDefaultColorWithType(const std::string& theKey, Resources::Sex sex);

// The stored profile: U + "Character.json", a flat object of texts,
// mirrored in the preferences store.

/// The profile file could not be read as a JSON object.
class ProfileError : public std::runtime_error {
 public:
  using std::runtime_error::runtime_error;
};

/// Writes `map` compactly, in order, to U + "Character.json", making U when
/// it is missing. False when the file could not be written.
bool DictionaryToJson(const ProfileMap& map);
/// Adds the entries of U + "Character.json" to `map`; nothing when the file
/// is missing. Throws ProfileError for a file that is no JSON object.
void JsonToDictionary(ProfileMap& map);
/// Any flat JSON object file as a map (values that are no text in their
/// JSON form); empty when the file is missing. Throws ProfileError.
ProfileMap JsonToDictionaryWithPath(const std::string& jsonPath);
/// The profile at `jsonPath` repaired against the feature-bundle folder:
/// colours kept, item references kept when complete, built-in names kept
/// when their file exists, and anything else replaced by its default. The
/// file itself is not rewritten. An empty path gives the default female map.
ProfileMap JsonCheck(const std::string& jsonPath);
/// JsonCheck of U + "Character.json".
ProfileMap JsonSelfCheck();
/// Copies the checked profile into the preferences store and sets the
/// profile's sex from its first key.
void UpdateSelfJson();
/// The stored profile with item references reduced to item names, for the host.
std::string GetCurrentCharacterJsonStr();

/// The user's colour of an item kind: the preference sex + kind + "color",
/// else the default map's.
glm::vec4 GetTypeColor(Resources::AssetType kind, Resources::Sex sex);
/// The colour of another person's avatar: sex + kind + "color_other", else the default.
glm::vec4 GetOtherTypeColor(Resources::AssetType kind, Resources::Sex sex);
/// Records the chosen item of a kind: preference sex + kind := path.
void SaveInitAssets(const std::string& path, const std::string& sex, Resources::AssetType kind);
std::string GetInitAssetPath(const std::string& path, const std::string& sex, Resources::AssetType kind);

/// A copy of `origin` whose colour and suit keys take `dest`'s non-empty values.
ProfileMap CombineDictionary(const ProfileMap& origin, const ProfileMap& dest);
/// Overwrites, in `origin`, each listed key present in both with `dest`'s non-empty value.
void CombineDictionary(ProfileMap& origin, const ProfileMap& dest, const std::vector<std::string>& keys);

// Device, version and logging helpers.

/// Compares the item's last supported version with the app's, part by part
/// (CompareVersions: "1.10" is newer than "1.9"): 1 (the item needs a newer
/// app) also tells the host.
int ShowResVersionNotMatch(const std::string& last_sup_version);
/// False only when the device has no network at all.
bool checkNetworkReachability();
/// The engine runs on Android-class devices: never an iPhone X or XR screen.
bool IsIPhoneX();
bool IsIPhoneXR();
void DebugLog(const std::string& strLog);
/// Hands an error text, cut as `engine::Echo` cuts what it repeats, to the
/// host's log; a host library without that function misses it, and the
/// caller goes on.
void NativeLogError(const std::string& logStr);
/// An error on the console that the host must hear of too: logged, then
/// handed to NativeLogError.
void LogErrorToHost(const std::string& text);

/// A URL, in the package's archive scheme, of the Android bundles packed
/// into the app's packaged data folder.
std::string GetDefaultARAssetBundle();
/// The app's packaged data folder.
std::string GetSaveFilePath();

// Files of the feature-bundle folder F. Every name from outside that is
// joined to F must be a plain file name (IsPlainFileName) and not "temp";
// any other is refused with a log line and nothing is touched, so no name
// reaches F itself, F + "temp/" or anything outside F. Without a folder
// from the host nothing is written or deleted either.

bool HaveFileExistsWithPath(const std::string& filePath);
/// F + "temp/", made when missing; "" (logged) when the host gives no F.
std::string getTempDir();
/// Moves the file over the target (a rename, or a copy that replaces the
/// target whole and then deletes the source). A missing source leaves the
/// target, writes a log line and gives false, as any failure does.
bool CopyFileToPath(const std::string& oldPath, const std::string& newPath);
/// Deletes the file F + "temp/" + name, when it is there.
void DelBadFile(const std::string& name);
/// Deletes F + "temp/" with everything in it.
void DelAllTempFile();
/// Deletes F + save name, a bundle file or an unzipped suit's folder, when
/// it is there.
void DelAssetBundleWithSaveName(const std::string& saveBundleName);
void CopyZipFileToDocment(const std::string& name);
void CopyAssetbundleToDocment(const std::string& name);

/// What Unzip gives: 1 for an archive written whole, one of the others when
/// nothing of it was left behind.
enum UnzipResult : int {
  kUnzipped = 1,
  kUnzipRefusedFolder = -1,  // the output folder is no plain name inside F
  kUnzipCannotOpen = -2,     // missing, or not a zip archive
  kUnzipUnsafeEntry = -3,    // an absolute, climbing, repeated, link or special entry, or too much
  kUnzipCannotRead = -4,     // an entry is damaged, encrypted or short
  kUnzipCannotWrite = -5,    // the disk refused a folder or a file
};
/// Unzips the archive at `zipPath` into `outPath`, which must be F + a plain
/// name (with or without a trailing "/"). Every entry is checked before
/// anything is written: only relative names of plain parts, each once, and
/// only regular files and folders, at most kUnzipMostEntries of them
/// unpacking to at most kUnzipMostBytes (archives come from servers). The
/// entries go to a fresh folder in F +
/// "temp/" that replaces `outPath` only once all of them are written; on
/// any failure it is removed and `outPath` is left as it was. `progess`,
/// when given, holds in its first element the entries written so far.
/// Logs an error line with the code unless the result is kUnzipped.
int Unzip(const std::string& zipPath, const std::string& outPath, std::vector<int>* progess = nullptr);
inline constexpr std::size_t kUnzipMostEntries = 10000;
inline constexpr std::uint64_t kUnzipMostBytes = std::uint64_t(1) << 30;

/// An unzipped suit folder's parts: "tops", "bottoms", "shoes", "bodyTX" →
/// file name. Files are taken in name order: of two for one part the first
/// stays (the second is logged). A missing folder gives an empty map.
std::map<std::string, std::string> GetfilePathWithRootFilePath(const std::string& path);
/// For each key, the full path of the first file of the folder, in byte
/// order of the names, whose name contains it; nullopt for an empty path,
/// no keys or a folder without files.
std::optional<std::map<std::string, std::string>> GetFileDicByKeys(const std::string& path,
                                                                   const std::vector<std::string>& fileKeys);
/// The file's JSON written again compactly; "" when it is missing or is not
/// JSON (logged).
std::string GetOtherJsonWithPath(const std::string& jsonPath);
/// The default my-home configuration, compact.
std::string GetDefalutHomeJsonStr();

// Textures, materials and objects.

/// The PNG or JPEG file decoded into a new texture of its size, named after
/// the file, with its mip levels; the time it took is logged. A missing or
/// undecodable file writes a log line and gives no texture.
std::shared_ptr<engine::Texture> LoadExistsImageWithPath(const std::string& ImageSavePath);
/// Null for null bytes (`bytes.data()` null), without making a texture;
/// otherwise the PNG or JPEG bytes decoded into a new texture, which takes
/// the image's size whatever `width` and `height` ask. Bytes that do not
/// decode write a log line and give null.
std::shared_ptr<engine::Texture> CreateTexture(int width, int height, std::span<const std::uint8_t> bytes);
/// The shared material (the first) of the first skinned mesh renderer on
/// `gameObj` or below it, active ones in hierarchy order, whose shader has
/// exactly the name `shaderName`; null when none has.
std::shared_ptr<engine::Material> GetMaterialWithShaderName(engine::Object& gameObj, const std::string& shaderName);
/// The topmost ancestor of `object`; the object itself at a root.
engine::Object& GetRootObject(engine::Object& object);

}  // namespace Velnari::Help
