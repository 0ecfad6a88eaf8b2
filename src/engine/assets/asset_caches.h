#pragma once

#include <cstddef>
#include <functional>

namespace engine {

/// A cache of shared assets joins the sweep with a function that drops the
/// entries only the caches hold and says how many it dropped. Returns an id
/// for `RemoveAssetCache`. Engine thread only; the list belongs to the
/// running engine.
int AddAssetCache(std::function<std::size_t()> sweep);
void RemoveAssetCache(int id);

/// Releases every asset that only the caches hold: a sweep of each open
/// bundle and each cache added above, repeated while it frees something
/// (an asset freed may have been the last holder of another). Returns how
/// many entries were dropped. Engine thread only.
std::size_t ReleaseUnusedAssets();

}  // namespace engine
