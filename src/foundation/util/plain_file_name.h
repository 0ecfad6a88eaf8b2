#pragma once

#include <string_view>

namespace Velnari::Help {

/// Whether a name that came from outside (a server, the host) may be used
/// as a file name inside one of our folders and nowhere else: not empty,
/// not ".", and without "/", "\", ".." or NUL, so it can neither climb out
/// of the folder nor name a sub-folder. Callers refuse any other name.
bool IsPlainFileName(std::string_view name);

/// Whether a folder path from outside (an avatar description's) may be
/// joined to one of our folders: one plain file name or more, joined by
/// "/", with at most one "/" at either end, so it names a folder at or
/// below the one it is joined to and can never climb out of it. An
/// absolute path passes too: joined to a folder, it still names one below.
bool IsPlainRelativePath(std::string_view path);

/// Whether an address from outside is one the HTTP client may fetch: it
/// begins "http://" or "https://". Callers refuse any other.
bool IsWebUrl(std::string_view url);

}  // namespace Velnari::Help
