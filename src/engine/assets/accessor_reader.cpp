/*
 * Checks the accessors of a loaded glTF model and unpacks their bytes into flat vectors of floats
 * or unsigned integers. CheckAccessors has to pass over the whole model first, because the readers
 * index accessors and views and compute addresses without testing them again. Each read then
 * confirms the element's shape, takes its numbers from the shared ValueBudget, allocates, converts
 * element by element, and compares the result with the declared bounds where those apply.
 */
#include "engine/assets/accessor_reader.h"

#include <algorithm>
#include <cmath>
#include <cstring>

#include <fmt/format.h>

#include "engine/assets/bundle_errors.h"

namespace engine {
namespace {

// Gives 0 for a component type the loader does not take. CheckAccessors refuses such an accessor,
// so sizes computed after it are never 0.
int ComponentBytes(int type) {
  switch (type) {
    case TINYGLTF_COMPONENT_TYPE_BYTE:
    case TINYGLTF_COMPONENT_TYPE_UNSIGNED_BYTE: return 1;
    case TINYGLTF_COMPONENT_TYPE_SHORT:
    case TINYGLTF_COMPONENT_TYPE_UNSIGNED_SHORT: return 2;
    case TINYGLTF_COMPONENT_TYPE_UNSIGNED_INT:
    case TINYGLTF_COMPONENT_TYPE_FLOAT: return 4;
    default: return 0;
  }
}

// Numbers in one element; as with ComponentBytes, 0 marks a type that CheckAccessors refuses.
int Components(int type) {
  switch (type) {
    case TINYGLTF_TYPE_SCALAR: return 1;
    case TINYGLTF_TYPE_VEC2: return 2;
    case TINYGLTF_TYPE_VEC3: return 3;
    case TINYGLTF_TYPE_VEC4:
    case TINYGLTF_TYPE_MAT2: return 4;
    case TINYGLTF_TYPE_MAT3: return 9;
    case TINYGLTF_TYPE_MAT4: return 16;
    default: return 0;
  }
}

// The "found" half of a format error, such as "3 float" or "4 normalised integer".
std::string Describe(const tinygltf::Accessor& a) {
  const char* kind = a.componentType == TINYGLTF_COMPONENT_TYPE_FLOAT ? "float"
                     : a.normalized                                  ? "normalised integer"
                                                                     : "integer";
  return fmt::format("{} {}", Components(a.type), kind);
}

/// Where element `i` of a checked accessor starts, or nullptr when the
/// accessor has no buffer view (its elements are zeros).
struct Elements {
  // Null means the accessor has no view; the readers test this before they do arithmetic on an
  // address.
  const std::uint8_t* base = nullptr;
  std::size_t stride = 0;

  Elements(const tinygltf::Model& model, const tinygltf::Accessor& a) {
    if (a.bufferView < 0) return;
    const tinygltf::BufferView& view = model.bufferViews[static_cast<std::size_t>(a.bufferView)];
    base = model.buffers[static_cast<std::size_t>(view.buffer)].data.data() + view.byteOffset + a.byteOffset;
    // A byteStride of 0 means tightly packed: three floats then lie 4 * 3 = 12 bytes apart.
    stride = view.byteStride ? view.byteStride
                             : static_cast<std::size_t>(ComponentBytes(a.componentType) * Components(a.type));
  }
  const std::uint8_t* at(std::size_t i) const { return base ? base + i * stride : nullptr; }
};

template <class T>
T Load(const std::uint8_t* p) {
  // Copied rather than cast, since a byte pointer may not be aligned for T and reading it as a T
  // would break the aliasing rules.
  T value;
  std::memcpy(&value, p, sizeof value);
  return value;
}

// Converts one component. A normalised integer is divided by the largest value of its type, so an
// unsigned byte of 255 gives 1.0.
float Number(const std::uint8_t* p, int type, bool normalized) {
  switch (type) {
    case TINYGLTF_COMPONENT_TYPE_FLOAT: return Load<float>(p);
    case TINYGLTF_COMPONENT_TYPE_UNSIGNED_BYTE: return normalized ? p[0] / 255.0f : p[0];
    case TINYGLTF_COMPONENT_TYPE_BYTE: {
      // The buffer holds unsigned bytes, so the sign has to be restored: 128 becomes -128.
      const auto v = static_cast<std::int8_t>(p[0]);
      // -128 / 127 is about -1.008, just outside the range, so it is clamped; -127 and -128 both
      // give -1.
      return normalized ? std::max(v / 127.0f, -1.0f) : v;
    }
    case TINYGLTF_COMPONENT_TYPE_UNSIGNED_SHORT: {
      const auto v = Load<std::uint16_t>(p);
      return normalized ? v / 65535.0f : v;
    }
    case TINYGLTF_COMPONENT_TYPE_SHORT: {
      const auto v = Load<std::int16_t>(p);
      return normalized ? std::max(v / 32767.0f, -1.0f) : v;
    }
    default: return static_cast<float>(Load<std::uint32_t>(p));
  }
}

// The step both readers share before they allocate. The shape is compared first, so an accessor of
// the wrong shape takes nothing from the budget. The index must already be valid.
const tinygltf::Accessor& Checked(const tinygltf::Model& model, ValueBudget& budget, int accessor, int components,
                                  std::string_view what) {
  const tinygltf::Accessor& a = model.accessors[static_cast<std::size_t>(accessor)];
  if (Components(a.type) != components)
    throw BundleError(fmt::format(bundle_text::kAccessorFormat, what, accessor, Describe(a), fmt::format("{} numbers", components)));
  Spend(budget, a.count * static_cast<std::uint64_t>(components), what);  // the count is bounded: no overflow
  return a;
}

/// Declared bounds may be rounded when written, never wrong: this much of
/// the value (or of 1, near zero) is allowed.
constexpr double kBoundsTolerance = 1e-5;

/// Checks the "min" and "max" an accessor declares against what it holds.
template <class T>
void CheckBounds(const tinygltf::Accessor& a, int accessor, const std::vector<T>& values, int components, std::string_view what) {
  // `low` picks which extreme is sought: the smallest value held for "min", the largest for "max".
  const struct { const char* key; const std::vector<double>& declared; bool low; } bounds[] = {
      {"min", a.minValues, true}, {"max", a.maxValues, false}};
  for (const auto& b : bounds) {
    // An accessor that declares no bounds has nothing to be compared with.
    if (b.declared.empty()) continue;
    if (b.declared.size() != static_cast<std::size_t>(components))
      throw BundleError(fmt::format(bundle_text::kAccessorBoundsSize, what, accessor, b.declared.size(), b.key, components));
    for (std::size_t c = 0; c < b.declared.size(); ++c) {
      // Starts from the first element's own value, which exists because a checked accessor has at
      // least one element.
      double held = static_cast<double>(values[c]);
      // The values are flat, so one component recurs every `components` places: the y of a
      // three-number element is at 1, 4, 7 and so on.
      for (std::size_t at = c; at < values.size(); at += b.declared.size())
        held = b.low ? std::min(held, static_cast<double>(values[at])) : std::max(held, static_cast<double>(values[at]));
      // Bounds that are too wide fail just like those that are too narrow. With a largest value of
      // 2.0 the allowance is 0.00002, so a declared 2.00001 passes and 2.0001 does not.
      if (std::abs(held - b.declared[c]) > kBoundsTolerance * std::max(1.0, std::abs(held)))
        throw BundleError(fmt::format(bundle_text::kAccessorBoundsWrong, what, accessor, b.key, c, b.declared[c], held));
    }
  }
}

}  // namespace

void Spend(ValueBudget& budget, std::uint64_t values, std::string_view what) {
  // Tested before the subtraction, which would otherwise wrap to a huge allowance. Taking exactly
  // what is left is allowed: 2^24 two-number elements use up a fresh budget of 2^25, while as many
  // three-number elements are refused.
  if (values > budget.left) throw BundleError(fmt::format(bundle_text::kValueBudget, what, kMaxBundleValues));
  budget.left -= values;
}

void CheckAccessors(const tinygltf::Model& model) {
  for (std::size_t i = 0; i < model.accessors.size(); ++i) {
    const tinygltf::Accessor& a = model.accessors[i];
    // The readers take elements from the buffer view alone and would miss the values a sparse
    // accessor substitutes.
    if (a.sparse.isSparse) throw BundleError(fmt::format(bundle_text::kAccessorSparse, i));
    const int component = ComponentBytes(a.componentType);
    // Has to come before the stride and alignment tests, which take remainders by `component` and
    // would divide by zero.
    if (component == 0 || Components(a.type) == 0)
      throw BundleError(fmt::format(bundle_text::kAccessorKind, i, a.componentType, a.type));
    // The lower limit matters to the arithmetic below too: with a count of 0, `a.count - 1` would
    // wrap.
    if (a.count < 1 || a.count > kMaxAccessorCount)
      throw BundleError(fmt::format(bundle_text::kAccessorCount, i, a.count, kMaxAccessorCount));
    // -1 means no view, so there is no memory range to check. Other negative numbers are bad
    // indices and fail the next test.
    if (a.bufferView == -1) continue;
    if (a.bufferView < 0 || static_cast<std::size_t>(a.bufferView) >= model.bufferViews.size())
      throw BundleError(fmt::format(bundle_text::kBadIndex, "accessor", i, "bufferView", a.bufferView,
                                    model.bufferViews.size(), "buffer views"));
    const tinygltf::BufferView& view = model.bufferViews[static_cast<std::size_t>(a.bufferView)];
    const std::uint64_t element = static_cast<std::uint64_t>(component) * Components(a.type);
    const std::uint64_t stride = view.byteStride ? view.byteStride : element;
    // A stride shorter than the element would make neighbours overlap, and one that is no multiple
    // of the component size would misalign every second element or more.
    if (stride < element || stride % static_cast<std::uint64_t>(component) != 0)
      throw BundleError(fmt::format(bundle_text::kAccessorStride, i, stride, element));
    if (a.byteOffset % static_cast<std::uint64_t>(component) != 0)
      throw BundleError(fmt::format(bundle_text::kAccessorAlign, i, a.byteOffset));
    // The count is bounded above, so none of this can overflow 64 bits.
    const std::uint64_t span = stride * (a.count - 1) + element;
    // The last element needs only its own bytes, not a full stride: 3 elements of 12 bytes at
    // stride 16 span 16 * 2 + 12 = 44. At offset 60 in a view of 100 bytes only 40 remain, so they
    // are refused. Testing the offset first keeps the subtraction from wrapping.
    if (a.byteOffset > view.byteLength || span > view.byteLength - a.byteOffset)
      throw BundleError(fmt::format(bundle_text::kAccessorBounds, i, a.bufferView,
                                    a.byteOffset > view.byteLength ? a.byteOffset : a.byteOffset + span,
                                    view.byteLength));
  }
}

// Takes nothing from the budget, so a caller can compare counts before it reads.
std::size_t AccessorCount(const tinygltf::Model& model, int accessor) {
  return model.accessors[static_cast<std::size_t>(accessor)].count;
}

std::vector<float> ReadFloats(const tinygltf::Model& model, ValueBudget& budget, int accessor, int components, std::string_view what,
                              bool normalized_ok) {
  const tinygltf::Accessor& a = Checked(model, budget, accessor, components, what);
  const bool is_float = a.componentType == TINYGLTF_COMPONENT_TYPE_FLOAT;
  // Floats always pass. Integers need both the caller's consent and the accessor's own normalised
  // flag, and unsigned int is refused even then.
  if (!is_float && !(normalized_ok && a.normalized && a.componentType != TINYGLTF_COMPONENT_TYPE_UNSIGNED_INT))
    throw BundleError(fmt::format(bundle_text::kAccessorFormat, what, accessor, Describe(a),
                                  normalized_ok ? "float or normalised integer" : "float"));
  // Allocated only after Checked has charged the budget, which caps its size. The zeros are
  // already the answer for an accessor without a view.
  std::vector<float> values(a.count * static_cast<std::size_t>(components), 0.0f);
  const Elements elements(model, a);
  if (!elements.base) return values;
  const std::size_t bytes = static_cast<std::size_t>(ComponentBytes(a.componentType));
  for (std::size_t i = 0; i < a.count; ++i) {
    const std::uint8_t* p = elements.at(i);
    for (int c = 0; c < components; ++c) {
      const float v = Number(p + static_cast<std::size_t>(c) * bytes, a.componentType, a.normalized);
      // Stops NaN before it reaches CheckBounds, where comparisons with it would tell nothing.
      if (!std::isfinite(v)) throw BundleError(fmt::format(bundle_text::kAccessorNotFinite, what, accessor, i, v));
      // Strides and padding end here: component 1 of element 2, with three to an element, lands at
      // 2 * 3 + 1 = 7 whatever the spacing in the buffer.
      values[i * static_cast<std::size_t>(components) + static_cast<std::size_t>(c)] = v;
    }
  }
  if (is_float) CheckBounds(a, accessor, values, components, what);  // a normalised accessor's bounds are its integers
  return values;
}

std::vector<std::uint32_t> ReadUints(const tinygltf::Model& model, ValueBudget& budget, int accessor, int components,
                                     std::string_view what) {
  const tinygltf::Accessor& a = Checked(model, budget, accessor, components, what);
  // A normalised integer stands for a fraction and a signed one may be negative, so neither can be
  // given back as a plain unsigned number.
  if (a.normalized || (a.componentType != TINYGLTF_COMPONENT_TYPE_UNSIGNED_BYTE &&
                       a.componentType != TINYGLTF_COMPONENT_TYPE_UNSIGNED_SHORT &&
                       a.componentType != TINYGLTF_COMPONENT_TYPE_UNSIGNED_INT))
    throw BundleError(fmt::format(bundle_text::kAccessorFormat, what, accessor, Describe(a), "unsigned integer"));
  std::vector<std::uint32_t> values(a.count * static_cast<std::size_t>(components), 0);
  const Elements elements(model, a);
  if (!elements.base) return values;
  const std::size_t bytes = static_cast<std::size_t>(ComponentBytes(a.componentType));
  for (std::size_t i = 0; i < a.count; ++i)
    for (int c = 0; c < components; ++c) {
      const std::uint8_t* p = elements.at(i) + static_cast<std::size_t>(c) * bytes;
      // The narrower types widen without a change of value, so callers see one type whatever width
      // the file uses.
      values[i * static_cast<std::size_t>(components) + static_cast<std::size_t>(c)] =
          bytes == 1 ? p[0] : bytes == 2 ? Load<std::uint16_t>(p) : Load<std::uint32_t>(p);
    }
  // Runs for every width here, as the values are the stored integers themselves; CheckBounds
  // compares as doubles, which hold any 32-bit integer exactly.
  CheckBounds(a, accessor, values, components, what);
  return values;
}

}  // namespace engine
