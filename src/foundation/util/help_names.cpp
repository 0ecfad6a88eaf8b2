#include <algorithm>

#include "foundation/framework/log.h"
#include "foundation/host/home_native.h"
#include "foundation/util/help.h"

namespace Velnari::Help {
namespace {

constexpr const char* kNoTwoUrls = "没有返回两个平台的url";

}  // namespace

std::vector<std::string> Split(const std::string& text, char separator) {
  std::vector<std::string> pieces;
  std::size_t start = 0;
  for (;;) {
    const std::size_t at = text.find(separator, start);
    pieces.push_back(text.substr(start, at == std::string::npos ? std::string::npos : at - start));
    if (at == std::string::npos) return pieces;
    start = at + 1;
  }
}

bool IsDefaultBundleName(std::string_view name) {
  return std::find(DEFAULT_AB_NAMES.begin(), DEFAULT_AB_NAMES.end(), name) != DEFAULT_AB_NAMES.end();
}

std::string GetBodyABSaveFolder(const std::string& /*currentAbName*/) {
  return HomeNative::_getCurrentFeatureSaveBundleFolder().value_or("") + "/";
}

std::string GetCurrentUserInfoFolder() { return HomeNative::_getCurrentUserInfoFolder().value_or("") + "/"; }

std::string GetCharacterJsonWithType(const std::string& type) {
  return HomeNative::_unityGetCharacterJson(type).value_or("");
}

std::string GetCurrentPlanfromAssetsBundleUrl(const std::string& downloadUrl_all) {
  const auto pieces = Split(downloadUrl_all, ',');
  if (pieces.size() >= 2) return pieces[1];
  DIradi::Log::Debug(kNoTwoUrls);
  return "";
}

std::string GetCurrentAssetBunldeName(const std::string& name) {
  if (name.rfind("http", 0) != 0) return name;
  return Split(name, ',').back();
}

std::string GetItemResSaveNameWith(const std::string& url, const std::string& itemName) {
  if (url.empty() || itemName.empty()) return "";
  return itemName + "_" + StringToHashCode(url + itemName);
}

std::string GetSaveBundleName(const std::string& assetBundleStr) {
  const std::string url = GetCurrentPlanfromAssetsBundleUrl(assetBundleStr);
  const std::string name = GetCurrentAssetBunldeName(assetBundleStr);
  if (IsDefaultBundleName(name)) return name;
  return GetItemResSaveNameWith(url, name);
}

std::string GetFilmBundleName(const std::string& assetBundleStr) {
  DIradi::Log::Debug("GetFilmBundleName test1 " + assetBundleStr);
  const std::string url = GetCurrentPlanfromAssetsBundleUrl(assetBundleStr);
  const std::string name = GetCurrentAssetBunldeName(assetBundleStr);
  if (IsDefaultBundleName(name)) return name;
  if (url.empty()) return assetBundleStr;
  return GetItemResSaveNameWith(url, name);
}

}  // namespace Velnari::Help
