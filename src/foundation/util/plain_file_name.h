#pragma once

#include <string_view>

namespace Velnari::Help {

/// Whether a name that came from outside (a server, the host) may be used
/// as a file name inside one of our folders and nowhere else: not empty,
/// not ".", and without "/", "\", ".." or NUL, so it can neither climb out
/// of the folder nor name a sub-folder. Callers refuse any other name.
bool IsPlainFileName(std::string_view name);

}  // namespace Velnari::Help
