#include <filesystem>

#include "engine/storage/preferences.h"
#include "foundation/framework/json.h"
#include "foundation/framework/log.h"
#include "foundation/resources/character_profile.h"
#include "foundation/util/file_utility.h"
#include "foundation/util/help.h"

namespace Velnari::Help {
namespace {

// Every console text of the profile store.
constexpr const char* kEmptyJsonPath = "我去 jsonpath为空";
constexpr const char* kItemMissing = "json key资源有问题 更新";
constexpr const char* kSaveInitAssets = "SaveInitAssets key : ";

/// Pieces an item reference needs at least: iOS URL, Android URL, name.
constexpr std::size_t kReferencePieces = 3;

std::string ProfilePath() { return GetCurrentUserInfoFolder() + CharacterJsonName; }

std::string Serialise(const ProfileMap& map) {
  engine::Json object = engine::Json::object();
  for (const auto& [key, value] : map.entries()) object[key] = value;
  return DIradi::Json::Helper().ToJson(object, false);
}

void ReadInto(ProfileMap& map, const std::string& path) {
  if (!Utils::FileUtility::Exists(path)) return;
  engine::Json object;
  try {
    object = DIradi::Json::ToObject<engine::Json>(Utils::FileUtility::ReadText(path));
  } catch (const std::exception& e) {
    throw ProfileError(path + ": " + e.what());
  }
  if (!object.is_object()) throw ProfileError(path + ": not a JSON object");
  for (const auto& [key, value] : object.items())
    map.Set(key, value.is_string() ? value.get<std::string>() : value.dump());
}

std::size_t PieceCount(const std::string& text) {
  return static_cast<std::size_t>(std::count(text.begin(), text.end(), ',')) + 1;
}

std::string ColorKey(Resources::AssetType kind, Resources::Sex sex) {
  return std::string(Resources::SexName(sex)) + std::string(Resources::AssetTypeName(kind)) + "color";
}

}  // namespace

bool DictionaryToJson(const ProfileMap& map) {
  const std::string folder = GetCurrentUserInfoFolder();
  std::error_code error;
  std::filesystem::create_directories(folder, error);
  return Utils::FileUtility::WriteText(folder + CharacterJsonName, Serialise(map));
}

void JsonToDictionary(ProfileMap& map) { ReadInto(map, ProfilePath()); }

ProfileMap JsonToDictionaryWithPath(const std::string& jsonPath) {
  ProfileMap map;
  ReadInto(map, jsonPath);
  return map;
}

ProfileMap JsonCheck(const std::string& jsonPath) {
  if (jsonPath.empty()) {
    DIradi::Log::Error(kEmptyJsonPath);
    return getDefaultFemaleDict();
  }
  const ProfileMap stored = JsonToDictionaryWithPath(jsonPath);
  const std::string features = GetBodyABSaveFolder();
  ProfileMap checked;
  for (const auto& [key, value] : stored.entries()) {
    if (key.find("color") != std::string::npos) {
      checked.Set(key, value);
    } else if (value.rfind("http", 0) == 0) {
      if (PieceCount(value) >= kReferencePieces)
        checked.Set(key, value);
      else
        setDefaultValueWithKey(checked, key);
    } else if (Utils::FileUtility::Exists(features + value)) {
      checked.Set(key, value);
    } else {
      DIradi::Log::Debug(kItemMissing);
      setDefaultValueWithKey(checked, key);
    }
  }
  return checked;
}

ProfileMap JsonSelfCheck() { return JsonCheck(ProfilePath()); }

void UpdateSelfJson() {
  const ProfileMap checked = JsonSelfCheck();
  if (!checked.empty()) {
    using Resources::CharacterProfile;
    const bool female = checked.entries().front().first.find("female") != std::string::npos;
    const Resources::Sex sex = female ? Resources::Sex::female : Resources::Sex::male;
    CharacterProfile::instance().sex = sex;
    CharacterProfile::UpdateSex(sex);
  }
  for (const auto& [key, value] : checked.entries()) engine::Prefs().SetString(key, value);
}

std::string GetCurrentCharacterJsonStr() {
  ProfileMap stored;
  JsonToDictionary(stored);
  ProfileMap reduced;
  for (const auto& [key, value] : stored.entries()) reduced.Set(key, GetCurrentAssetBunldeName(value));
  return Serialise(reduced);
}

glm::vec4 GetTypeColor(Resources::AssetType kind, Resources::Sex sex) {
  const std::string key = ColorKey(kind, sex);
  if (engine::Prefs().HasKey(key)) return StringTOColol(engine::Prefs().GetString(key));
  return GetDefaultColorWithType(key, sex);
}

glm::vec4 GetOtherTypeColor(Resources::AssetType kind, Resources::Sex sex) {
  const std::string key = ColorKey(kind, sex);
  if (engine::Prefs().HasKey(key + "_other")) return StringTOColol(engine::Prefs().GetString(key + "_other"));
  return GetDefaultColorWithType(key, sex);
}

void SaveInitAssets(const std::string& path, const std::string& sex, Resources::AssetType kind) {
  const std::string key = sex + std::string(Resources::AssetTypeName(kind));
  DIradi::Log::Debug(kSaveInitAssets + key);
  engine::Prefs().SetString(key, path);
}

std::string GetInitAssetPath(const std::string& /*path*/, const std::string& sex, Resources::AssetType kind) {
  return engine::Prefs().GetString(sex + std::string(Resources::AssetTypeName(kind)));
}

ProfileMap CombineDictionary(const ProfileMap& origin, const ProfileMap& dest) {
  if (dest.empty()) return origin;
  ProfileMap combined = origin;
  for (const auto& [key, value] : origin.entries()) {
    if (key.find("color") == std::string::npos && key.find("suit") == std::string::npos) continue;
    if (const std::string* other = dest.Find(key); other && !other->empty()) combined.Set(key, *other);
  }
  return combined;
}

void CombineDictionary(ProfileMap& origin, const ProfileMap& dest, const std::vector<std::string>& keys) {
  for (const std::string& key : keys)
    if (const std::string* other = dest.Find(key); other && !other->empty() && origin.Contains(key))
      origin.Set(key, *other);
}

}  // namespace Velnari::Help
