#pragma once

#include <functional>
#include <string>

#include "foundation/util/profile_map.h"

namespace Velnari::Characters {

/// Called with the fetched profile's map once every bundle it names is in
/// the feature-bundle folder.
using OtherProfileFetched = std::function<void(const ProfileMap& map)>;
/// Reads the key-dictionary file at `jsonPath`, downloads the bundles it
/// names that are missing, reports progress and outcome to the host, and
/// calls `done` when all are present (never when one failed).
using OtherProfileFetch = std::function<void(const std::string& jsonPath, OtherProfileFetched done)>;

/// The running engine's other-profile fetch, which the editor's assemblers
/// call; empty until the fetch is installed, and then each caller logs,
/// tells the host, and ends its operation there.
OtherProfileFetch& OtherProfileFetcher();

}  // namespace Velnari::Characters
