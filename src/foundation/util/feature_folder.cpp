/*
 * Builds paths below the host's current feature folder. Both name-taking functions check the name
 * before asking for the folder, and an empty result means the reason is already logged under the
 * helper's name.
 */
#include "foundation/util/feature_folder.h"

#include "foundation/framework/log.h"
#include "foundation/host/home_native.h"
#include "foundation/util/help_texts.h"
#include "foundation/util/plain_file_name.h"

namespace Velnari::Help {

std::optional<std::string> FeatureFolder(std::string_view helper) {
  // No answer counts as an empty one; without the check below, the result would be "/", the file
  // system's root.
  const std::string folder = HomeNative::_getCurrentFeatureSaveBundleFolder().value_or("");
  if (folder.empty()) {
    DIradi::Log::Error(HelpText::kNoFeatureFolder, helper);
    return std::nullopt;
  }
  return folder + "/";
}

std::optional<std::string> InFeatureFolder(std::string_view helper, std::string_view name) {
  // The temp folder's own name is reserved, since a file of that name would collide with the
  // folder InTempFolder uses.
  if (!IsPlainFileName(name) || name == kTempFolderName) {
    DIradi::Log::Error(HelpText::kRefusedName, helper, name);
    return std::nullopt;
  }
  std::optional<std::string> folder = FeatureFolder(helper);
  if (folder) folder->append(name);
  return folder;
}

std::optional<std::string> InTempFolder(std::string_view helper, std::string_view name) {
  if (!IsPlainFileName(name)) {
    DIradi::Log::Error(HelpText::kRefusedName, helper, name);
    return std::nullopt;
  }
  std::optional<std::string> folder = FeatureFolder(helper);
  if (folder) folder->append(std::string(kTempFolderName) + "/").append(name);
  return folder;
}

}  // namespace Velnari::Help
