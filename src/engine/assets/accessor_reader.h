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

/// The most numbers the accessors of one bundle may give while it opens
/// (128 MiB of floats): accessors can share a view or have none, so a small
/// file could otherwise ask for any amount of memory.
inline constexpr std::uint64_t kMaxBundleValues = 1ull << 25;

/// How far the length of what must be a unit vector (a normal, a tangent's
/// direction, a rotation key) may stray from 1: float rounding and exporters
/// that write a few digits stay well inside it.
inline constexpr float kUnitLengthTolerance = 0.01f;

/// Numbers still allowed; each read takes its accessor's before it reads.
struct ValueBudget {
  std::uint64_t left = kMaxBundleValues;
};

/// Takes `values` numbers that the loader makes without reading them (zeros
/// for what a primitive lacks); throws BundleError past the budget.
void Spend(ValueBudget& budget, std::uint64_t values, std::string_view what);

/// Checks every accessor against its buffer view: known kinds, a count from
/// 1 to `kMaxAccessorCount`, alignment, stride, and that its last element
/// ends inside the view. Throws BundleError.
void CheckAccessors(const tinygltf::Model& model);

/// The elements of a checked accessor as numbers, `components` to an
/// element: floats, or normalised integers when `normalized_ok`. `what`
/// names the use in errors. Throws BundleError for another format, for
/// a float that is not finite (NaN or an infinity), and for a "min" or
/// "max" that the elements do not have.
std::vector<float> ReadFloats(const tinygltf::Model& model, ValueBudget& budget, int accessor, int components, std::string_view what,
                              bool normalized_ok = false);

/// The elements of a checked accessor as unsigned integers (unsigned byte,
/// short or int, not normalised). Both throw BundleError past the budget.
std::vector<std::uint32_t> ReadUints(const tinygltf::Model& model, ValueBudget& budget, int accessor, int components,
                                     std::string_view what);

/// The number of elements of a checked accessor.
std::size_t AccessorCount(const tinygltf::Model& model, int accessor);

}  // namespace engine
