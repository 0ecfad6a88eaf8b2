#pragma once

#include <optional>
#include <string>
#include <string_view>

namespace Velnari::Help {

/// The name of the feature-bundle folder's temporary folder, F + "temp/".
inline constexpr std::string_view kTempFolderName = "temp";

/// F, the host's feature-bundle folder with a trailing "/", for a helper
/// about to write or delete in it; nothing, with a log line naming
/// `helper`, when the host gives no folder (F would be the root).
std::optional<std::string> FeatureFolder(std::string_view helper);

/// F + `name` for a name from outside: a plain file name (see
/// IsPlainFileName) other than the temporary folder's, so the path is
/// strictly inside F and is neither F nor F + "temp/". Nothing, with a log
/// line naming `helper` and the name, for any other name or without F.
std::optional<std::string> InFeatureFolder(std::string_view helper, std::string_view name);

/// F + "temp/" + `name` for any plain file name; otherwise as InFeatureFolder.
std::optional<std::string> InTempFolder(std::string_view helper, std::string_view name);

}  // namespace Velnari::Help
