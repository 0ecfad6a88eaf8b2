#pragma once

// Internal to the bundle loader.

#include <cstdint>
#include <string_view>
#include <vector>

#include <tiny_gltf.h>

namespace engine {

/// The most elements one accessor may have; it bounds what an accessor
/// without a buffer view (all zeros) can make the loader allocate.
inline constexpr std::uint64_t kMaxAccessorCount = 1ull << 24;

/// Checks every accessor against its buffer view: known kinds, a count from
/// 1 to `kMaxAccessorCount`, alignment, stride, and that its last element
/// ends inside the view. Throws BundleError.
void CheckAccessors(const tinygltf::Model& model);

/// The elements of a checked accessor as numbers, `components` to an
/// element: floats, or normalised integers when `normalized_ok`. `what`
/// names the use in errors. Throws BundleError for another format.
std::vector<float> ReadFloats(const tinygltf::Model& model, int accessor, int components, std::string_view what,
                              bool normalized_ok = false);

/// The elements of a checked accessor as unsigned integers (unsigned byte,
/// short or int, not normalised).
std::vector<std::uint32_t> ReadUints(const tinygltf::Model& model, int accessor, int components,
                                     std::string_view what);

/// The number of elements of a checked accessor.
std::size_t AccessorCount(const tinygltf::Model& model, int accessor);

}  // namespace engine
