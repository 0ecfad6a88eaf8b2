#pragma once

#include <string_view>

namespace Velnari::DIradi::Log {

/// The framework's leveled log over the engine console. Debug, Info and
/// Warning lines carry the local time in brackets.
void Debug(std::string_view text);
void Info(std::string_view text);
void Warning(std::string_view text);
void Error(std::string_view text);

}  // namespace Velnari::DIradi::Log
