#pragma once

#include <string>

namespace Velnari::Help {

/// Preference key: integer 1 when the user's avatar must be rebuilt.
inline constexpr const char* CHARATER_IS_CHANGE = "characterIsChange";

/// The host's feature-bundle folder with a trailing "/", asked on every use.
/// `currentAbName` is not used.
std::string GetBodyABSaveFolder(const std::string& currentAbName = "");

}  // namespace Velnari::Help
