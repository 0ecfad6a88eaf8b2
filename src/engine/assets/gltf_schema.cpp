/*
 * Checks glTF JSON against constant tables and throws a BundleError at the first value that does
 * not fit. Each Shape lists the properties of one kind of object, and a Property that holds
 * objects points to their Shape, so the tables form a tree with kRoot at the top. CheckObject,
 * CheckProperty and CheckList walk the JSON along that tree, building a path such as
 * `nodes[2].rotation[0]` for the error. A Shape may add a rule that ties properties together; it
 * runs after they have passed one by one. Indices are checked as numbers only, not for whether the
 * item they name exists.
 */
#include "engine/assets/gltf_schema.h"

#include <cmath>
#include <cstdint>
#include <limits>
#include <set>
#include <span>
#include <string_view>

#include <fmt/format.h>
#include <nlohmann/json.hpp>

#include "engine/assets/bundle_errors.h"

namespace engine {
namespace {

// As the default bound it lets InRange compare without a special case, and tells Range that there
// is no limit to print.
constexpr double kUnbounded = std::numeric_limits<double>::infinity();
// No list can be longer, so the length test in CheckList needs no special case either.
constexpr std::size_t kAnyLength = std::numeric_limits<std::size_t>::max();
// tinygltf keeps indices in an int: a larger one would wrap to another.
constexpr double kMaxIndex = std::numeric_limits<std::int32_t>::max();
// How far a rotation's length may stray from 1: rounding to a few digits
// stays inside it.
constexpr double kUnitTolerance = 0.001;
// Long texts are cut when an error quotes them.
constexpr std::size_t kQuotedText = 40;

// The type decides which other members of a Property are read; the rest are ignored. A new type
// needs a case in both Expected and CheckProperty.
enum class Type {
  kIndex,     // a whole number from 0
  kWhole,     // a whole number in [min, max], a multiple of `step`, one of `wholes`
  kNumber,    // a finite number in [min, max] (above min when `above`)
  kBool,
  kText,      // one of `texts` when they are given
  kObject,    // of `shape`
  kObjects,   // a list of objects of `shape`
  kIndices,   // a list of indices
  kNumbers,   // a list of numbers, each in [min, max]
  kTexts,     // a list of texts
  kIndexMap,  // an object whose every value is an index (primitive attributes)
  kIndexMaps  // a list of those (morph targets)
};

// Declared ahead because a Property points to a Shape and a Shape holds a span of Properties.
struct Shape;

/// One property of a glTF object as the format gives it.
struct Property {
  // The key in the JSON, and the last part of the path in an error. Items of a list leave it
  // empty, since CheckList builds their path.
  const char* name;
  Type type;
  // An absent property is an error only when this is set; a present one is checked either way.
  bool required = false;
  double min = -kUnbounded;
  double max = kUnbounded;
  // Makes `min` itself too small, for values that must be above 0 and not only from 0.
  bool above = false;
  // 0 means no step, which also keeps Whole from dividing by it.
  std::int64_t step = 0;
  std::size_t least = 0;  // lists: the fewest items
  std::size_t most = kAnyLength;
  bool distinct = false;  // lists: no item twice
  // Null accepts an object with any content.
  const Shape* shape = nullptr;
  // The spans own nothing, so the arrays behind them must be constants that live as long as the
  // tables. An empty span allows any value of the type.
  std::span<const std::int64_t> wholes = {};
  std::span<const std::string_view> texts = {};
};

/// An object's properties and a check over the whole object, for the rules
/// that tie one property to another.
struct Shape {
  std::span<const Property> properties;
  // Called last, so it may read the listed properties without testing their types again, but must
  // still ask whether an optional one is there.
  void (*rule)(const Json& object, const std::string& path) = nullptr;
};

std::string Quoted(const std::string& text) {
  // A text of exactly 40 is quoted whole; at 41 it is cut to 40 and given dots.
  return text.size() > kQuotedText ? fmt::format("\"{}...\"", text.substr(0, kQuotedText)) : fmt::format("\"{}\"", text);
}

/// What a value is, as an error says it: `the text "Hair"`, `an object`, `-1`.
std::string Found(const Json& value) {
  switch (value.type()) {
    case Json::value_t::null: return "null";
    case Json::value_t::boolean: return value.get<bool>() ? "true" : "false";
    case Json::value_t::string: return "the text " + Quoted(value.get<std::string>());
    case Json::value_t::array: return value.empty() ? "an empty list" : fmt::format("a list of {}", value.size());
    case Json::value_t::object: return "an object";
    // Only numbers arrive here from parsed text, and they are quoted as JSON writes them.
    default: return value.dump();
  }
}

// Leaves out the bounds that are not set: "byteStride" reads as a whole number from 4 to 252 in
// steps of 4, "xmag" just as a finite number.
std::string Range(const Property& p, std::string_view noun) {
  std::string text(noun);
  if (p.min > -kUnbounded) text += fmt::format("{} {}", p.above ? " above" : " from", p.min);
  if (p.max < kUnbounded) text += fmt::format("{} {}", p.min > -kUnbounded ? " to" : " up to", p.max);
  if (p.step) text += fmt::format(" in steps of {}", p.step);
  return text;
}

// A property lists either whole numbers or texts, so just one of the loops adds anything.
std::string OneOf(const Property& p) {
  std::string text = "one of ";
  for (std::size_t i = 0; i < p.wholes.size(); ++i) text += fmt::format("{}{}", i ? ", " : "", p.wholes[i]);
  for (std::size_t i = 0; i < p.texts.size(); ++i) text += fmt::format("{}\"{}\"", i ? ", " : "", p.texts[i]);
  return text;
}

/// "a list of 3 ", "a non-empty list of ", "a list of 1 to 16 ".
std::string ListOf(const Property& p) {
  // Tested first, so that a fixed length reads as "a list of 4" and not as "4 to 4". The trailing
  // space is there for the noun that Expected appends.
  if (p.least == p.most) return fmt::format("a list of {} ", p.least);
  // "Non-empty" is exact because the tables pair an open upper end with a `least` of 0 or 1 only.
  if (p.most == kAnyLength) return p.least ? "a non-empty list of " : "a list of ";
  return fmt::format("a list of {} to {} ", p.least, p.most);
}

/// What a property must be, as an error says it.
std::string Expected(const Property& p) {
  // Only the list types use it.
  const std::string list = ListOf(p);
  switch (p.type) {
    case Type::kIndex: return "an index (a whole number from 0)";
    case Type::kWhole: return p.wholes.empty() ? Range(p, "a whole number") : OneOf(p);
    case Type::kNumber: return Range(p, "a finite number");
    case Type::kBool: return "true or false";
    case Type::kText: return p.texts.empty() ? "a text" : OneOf(p);
    case Type::kObject: return "an object";
    case Type::kObjects: return list + "objects";
    case Type::kIndices: return list + (p.distinct ? "distinct indices" : "indices");
    case Type::kNumbers: return list + Range(p, "finite numbers");
    case Type::kTexts: return list + (p.distinct ? "distinct texts" : "texts");
    case Type::kIndexMap: return "an object of indices";
    case Type::kIndexMaps: return list + "objects of indices";
  }
  return {};
}

// Never returns, so a caller can go on after it as if the value fitted.
[[noreturn]] void Refuse(const std::string& path, const std::string& found, const std::string& expected) {
  throw BundleError(fmt::format(bundle_text::kSchemaValue, path, found, expected));
}

// The upper bound always belongs to the range; the lower one does unless `above` is set. With a
// minimum of 0, "yfov" refuses 0 while an orthographic "znear" accepts it.
bool InRange(double v, const Property& p) { return v <= p.max && (p.above ? v > p.min : v >= p.min); }

/// A whole number of the JSON text (not 1.0, which tinygltf would not read as one).
bool Whole(const Json& value, const Property& p) {
  if (!value.is_number_integer()) return false;
  // An unsigned value is read as such, because one beyond the signed range would turn negative and
  // slip under the upper bound.
  const double v = value.is_number_unsigned() ? static_cast<double>(value.get<std::uint64_t>())
                                              : static_cast<double>(value.get<std::int64_t>());
  if (!InRange(v, p)) return false;
  // Comes after the range test, which has already limited the value: of the strides, 12 passes
  // here and 10 does not.
  if (p.step && value.get<std::int64_t>() % p.step != 0) return false;
  if (!p.wholes.empty()) {
    for (std::int64_t allowed : p.wholes)
      if (value.get<std::int64_t>() == allowed) return true;
    // A list of allowed values is final, so 7 as a "mode" fails although it is a whole number.
    return false;
  }
  return true;
}

bool Number(const Json& value, const Property& p) {
  // The type test must come first, since `get<double>` throws on a text or a list. Whole numbers
  // count as numbers too.
  return value.is_number() && std::isfinite(value.get<double>()) && InRange(value.get<double>(), p);
}

bool Text(const Json& value, const Property& p) {
  if (!value.is_string()) return false;
  if (p.texts.empty()) return true;
  // The comparison is exact: "VEC3" matches and "vec3" does not.
  for (std::string_view allowed : p.texts)
    if (value.get<std::string>() == allowed) return true;
  return false;
}

// Every index is checked against this range, 0 to 2147483647, and not against the bounds of its
// own property.
constexpr Property kIndexItem{"", Type::kIndex, false, 0, kMaxIndex};

// The checks call each other: an object checks its properties, a list its items, and either may
// lead to a further object. The depth is set by the tables, in which no Shape contains itself, and
// not by the JSON.
void CheckObject(const Json& object, const Shape& shape, const std::string& path);
void CheckProperty(const Json& value, const Property& p, const std::string& path);

/// A list property's length, each item as `item` requires, and no item twice
/// where the list must be distinct.
void CheckList(const Json& list, const Property& p, const std::string& path, const Property& item) {
  // The length is checked before any item, so a list of the wrong size is reported as a whole.
  // `size()` is read only once the value is known to be a list.
  if (!list.is_array() || list.size() < p.least || list.size() > p.most) Refuse(path, Found(list), Expected(p));
  for (std::size_t i = 0; i < list.size(); ++i) CheckProperty(list[i], item, fmt::format("{}[{}]", path, i));
  // Looks for repeats only after each item has passed. With [2, 5, 2] the second 2 is not inserted
  // and the error quotes it.
  if (!p.distinct) return;
  std::set<Json> seen;
  for (const Json& value : list)
    if (!seen.insert(value).second) throw BundleError(fmt::format(bundle_text::kSchemaTwice, path, value.dump()));
}

void CheckProperty(const Json& value, const Property& p, const std::string& path) {
  // Single values set `fits` and are refused together at the end; objects and lists throw from
  // within, where the path is more exact.
  bool fits = true;
  switch (p.type) {
    case Type::kIndex: fits = Whole(value, kIndexItem); break;
    case Type::kWhole: fits = Whole(value, p); break;
    case Type::kNumber: fits = Number(value, p); break;
    case Type::kBool: fits = value.is_boolean(); break;
    case Type::kText: fits = Text(value, p); break;
    case Type::kObject:
      if (!value.is_object()) Refuse(path, Found(value), Expected(p));
      if (p.shape) CheckObject(value, *p.shape, path);
      break;
    case Type::kIndexMap:
      // An empty object is the right type but still refused, so it needs its own words: "an
      // object" would not tell the reader what is wrong.
      if (!value.is_object() || value.empty()) Refuse(path, value.is_object() ? "an empty object" : Found(value), Expected(p));
      for (const auto& [key, index] : value.items()) CheckProperty(index, kIndexItem, path + "." + key);
      break;
    // The shape moves from the list to its items, while the list keeps the length limits.
    case Type::kObjects: CheckList(value, p, path, {.name = "", .type = Type::kObject, .shape = p.shape}); break;
    case Type::kIndexMaps: CheckList(value, p, path, {"", Type::kIndexMap}); break;
    case Type::kIndices: CheckList(value, p, path, kIndexItem); break;
    // The bounds hold for each number in the list. An "emissiveFactor" of [0, 0.5, 2] passes as a
    // list of 3, then fails at `emissiveFactor[2]` because 2 is above 1.
    case Type::kNumbers: CheckList(value, p, path, {"", Type::kNumber, false, p.min, p.max, p.above}); break;
    case Type::kTexts: CheckList(value, p, path, {"", Type::kText}); break;
  }
  if (!fits) Refuse(path, Found(value), Expected(p));
}

// Walks the table and not the object, so a key the table does not list passes unread.
void CheckObject(const Json& object, const Shape& shape, const std::string& path) {
  for (const Property& p : shape.properties) {
    // The root has an empty path, so its properties appear without a leading dot.
    const std::string at = path.empty() ? p.name : path + "." + p.name;
    auto it = object.find(p.name);
    // Only a missing key counts as absent; a property written as null is found and fails its type
    // check.
    if (it == object.end()) {
      if (p.required) Refuse(at, "missing", Expected(p));
      continue;
    }
    CheckProperty(*it, p, at);
  }
  // Every object may carry extensions, which their readers check further.
  if (auto it = object.find("extensions"); it != object.end() && !it->is_object())
    Refuse(path.empty() ? "extensions" : path + ".extensions", Found(*it), "an object");
  // Must stay after the loop, because the rules read values whose types it has proven.
  if (shape.rule) shape.rule(object, path);
}

// Rules across properties ----------------------------------------------------

void NodeRule(const Json& node, const std::string& path) {
  // The table has already made this a list of four numbers. [0, 0, 0.7071, 0.7071] has a length of
  // about 0.99999 and passes; [0, 0, 0.7, 0.7] has about 0.98995, strays by 0.01 and is refused.
  if (node.contains("rotation")) {
    double squares = 0;
    for (const Json& v : node["rotation"]) squares += v.get<double>() * v.get<double>();
    if (std::abs(std::sqrt(squares) - 1) > kUnitTolerance)
      throw BundleError(fmt::format(bundle_text::kSchemaRotation, path, std::sqrt(squares)));
  }
  // A node gives its transform either as one matrix or in parts. Even a part that changes nothing
  // is refused beside a matrix.
  if (!node.contains("matrix")) return;
  for (const char* part : {"translation", "rotation", "scale"})
    if (node.contains(part)) throw BundleError(fmt::format(bundle_text::kSchemaMatrixAndPart, path, part));
}

void CameraRule(const Json& camera, const std::string& path) {
  // The table limits "type" to the two names in kCameraTypes, which are also the keys of the
  // projections, so the text can serve as the key.
  const std::string type = camera["type"].get<std::string>();
  if (!camera.contains(type)) throw BundleError(fmt::format(bundle_text::kSchemaCameraType, path, type, type));
  const Json& projection = camera[type];
  // "znear" is required by both projections and can be read unasked; "zfar" is optional for a
  // perspective one. Equal depths are refused as well.
  if (projection.contains("zfar") && projection["zfar"].get<double>() <= projection["znear"].get<double>())
    throw BundleError(fmt::format(bundle_text::kSchemaDepthRange, path + "." + type));
}

// The format ------------------------------------------------------------------

constexpr std::int64_t kComponentTypes[] = {5120, 5121, 5122, 5123, 5125, 5126};
// A subset of kComponentTypes: 5120, 5122 and 5126 are valid for an accessor but not for sparse
// indices.
constexpr std::int64_t kSparseIndexTypes[] = {5121, 5123, 5125};
constexpr std::int64_t kModes[] = {0, 1, 2, 3, 4, 5, 6};
constexpr std::int64_t kTargets[] = {34962, 34963};
constexpr std::string_view kAccessorTypes[] = {"SCALAR", "VEC2", "VEC3", "VEC4", "MAT2", "MAT3", "MAT4"};
constexpr std::string_view kCameraTypes[] = {"perspective", "orthographic"};
constexpr std::size_t kMatrixNumbers = 16;
constexpr std::size_t kMostBounds = 16;  // an accessor's min and max: one number a component

// Shared by the tables of objects that may carry a name; an empty text is accepted.
constexpr Property kName{"name", Type::kText};

// Any text passes as the version here, because ParseGltf has compared it before the schema check
// runs.
constexpr Property kAssetProperties[] = {
    {"version", Type::kText, true}, {"minVersion", Type::kText}, {"generator", Type::kText}, {"copyright", Type::kText}};
// A Shape only refers to its table, so both are constants of the namespace. A nested Shape must be
// defined above the table that takes its address.
constexpr Shape kAsset{kAssetProperties};

// A scene may leave out "nodes", but an empty list is refused, and so is a root named twice.
constexpr Property kSceneProperties[] = {{.name = "nodes", .type = Type::kIndices, .least = 1, .distinct = true}, kName};
constexpr Shape kScene{kSceneProperties};

constexpr Property kNodeProperties[] = {
    {"camera", Type::kIndex},
    {.name = "children", .type = Type::kIndices, .least = 1, .distinct = true},
    {"skin", Type::kIndex},
    {.name = "matrix", .type = Type::kNumbers, .least = kMatrixNumbers, .most = kMatrixNumbers},
    {"mesh", Type::kIndex},
    {.name = "rotation", .type = Type::kNumbers, .min = -1, .max = 1, .least = 4, .most = 4},
    {.name = "scale", .type = Type::kNumbers, .least = 3, .most = 3},
    {.name = "translation", .type = Type::kNumbers, .least = 3, .most = 3},
    {.name = "weights", .type = Type::kNumbers, .least = 1},
    kName};
// The rule adds what the table cannot say: the length of the rotation, and that a matrix excludes
// the parts.
constexpr Shape kNode{kNodeProperties, &NodeRule};

// A primitive needs at least one attribute, since an empty index map is refused. The attribute
// names themselves are not checked.
constexpr Property kPrimitiveProperties[] = {
    {"attributes", Type::kIndexMap, true},
    {"indices", Type::kIndex},
    {"material", Type::kIndex},
    {.name = "mode", .type = Type::kWhole, .wholes = kModes},
    {.name = "targets", .type = Type::kIndexMaps, .least = 1}};
constexpr Shape kPrimitive{kPrimitiveProperties};

// The number of weights is not compared with the number of morph targets.
constexpr Property kMeshProperties[] = {
    {.name = "primitives", .type = Type::kObjects, .required = true, .least = 1, .shape = &kPrimitive},
    {.name = "weights", .type = Type::kNumbers, .least = 1},
    kName};
constexpr Shape kMesh{kMeshProperties};

constexpr Property kSparseIndicesProperties[] = {
    {"bufferView", Type::kIndex, true},
    {.name = "byteOffset", .type = Type::kWhole, .min = 0},
    {.name = "componentType", .type = Type::kWhole, .required = true, .wholes = kSparseIndexTypes}};
constexpr Shape kSparseIndices{kSparseIndicesProperties};
// With a minimum and no maximum, an offset is checked only for not being negative; whether it lies
// inside its view is not asked.
constexpr Property kSparseValuesProperties[] = {{"bufferView", Type::kIndex, true},
                                                {.name = "byteOffset", .type = Type::kWhole, .min = 0}};
constexpr Shape kSparseValues{kSparseValuesProperties};
// A sparse part must replace at least one element, and needs both the places and the new values.
constexpr Property kSparseProperties[] = {
    {.name = "count", .type = Type::kWhole, .required = true, .min = 1},
    {.name = "indices", .type = Type::kObject, .required = true, .shape = &kSparseIndices},
    {.name = "values", .type = Type::kObject, .required = true, .shape = &kSparseValues}};
constexpr Shape kSparse{kSparseProperties};

// Without a rule, each property stands alone: "min" and "max" may hold 1 to 16 numbers whatever
// "type" says. A missing "bufferView" is accepted.
constexpr Property kAccessorProperties[] = {
    {"bufferView", Type::kIndex},
    {.name = "byteOffset", .type = Type::kWhole, .min = 0},
    {.name = "componentType", .type = Type::kWhole, .required = true, .wholes = kComponentTypes},
    {"normalized", Type::kBool},
    {.name = "count", .type = Type::kWhole, .required = true, .min = 1},
    {.name = "type", .type = Type::kText, .required = true, .texts = kAccessorTypes},
    {.name = "max", .type = Type::kNumbers, .least = 1, .most = kMostBounds},
    {.name = "min", .type = Type::kNumbers, .least = 1, .most = kMostBounds},
    {.name = "sparse", .type = Type::kObject, .shape = &kSparse},
    kName};
constexpr Shape kAccessor{kAccessorProperties};

// Any text passes as "path", and "node" may be missing.
constexpr Property kTargetProperties[] = {{"node", Type::kIndex}, {"path", Type::kText, true}};
constexpr Shape kTarget{kTargetProperties};
constexpr Property kChannelProperties[] = {{"sampler", Type::kIndex, true},
                                           {.name = "target", .type = Type::kObject, .required = true, .shape = &kTarget}};
constexpr Shape kChannel{kChannelProperties};
// "interpolation" is checked as a text only, not against a list of known names.
constexpr Property kAnimationSamplerProperties[] = {
    {"input", Type::kIndex, true}, {"interpolation", Type::kText}, {"output", Type::kIndex, true}};
constexpr Shape kAnimationSampler{kAnimationSamplerProperties};
// An animation needs at least one channel and one sampler; whether a channel's sampler index
// exists is not asked.
constexpr Property kAnimationProperties[] = {
    {.name = "channels", .type = Type::kObjects, .required = true, .least = 1, .shape = &kChannel},
    {.name = "samplers", .type = Type::kObjects, .required = true, .least = 1, .shape = &kAnimationSampler},
    kName};
constexpr Shape kAnimation{kAnimationProperties};

// "uri" is listed as an ordinary text, yet none gets this far from ParseGltf, where RefuseUri has
// thrown on it.
constexpr Property kBufferProperties[] = {
    {"uri", Type::kText}, {.name = "byteLength", .type = Type::kWhole, .required = true, .min = 1}, kName};
constexpr Shape kBuffer{kBufferProperties};

// The stride limits repeat kMinStride, kMaxStride and kStrideStep of the document parser, which
// tests them first, so a change has to be made in both places.
constexpr Property kBufferViewProperties[] = {
    {"buffer", Type::kIndex, true},
    {.name = "byteOffset", .type = Type::kWhole, .min = 0},
    {.name = "byteLength", .type = Type::kWhole, .required = true, .min = 1},
    {.name = "byteStride", .type = Type::kWhole, .min = 4, .max = 252, .step = 4},
    {.name = "target", .type = Type::kWhole, .wholes = kTargets},
    kName};
constexpr Shape kBufferView{kBufferViewProperties};

// The near plane may lie at 0 and the far one must be above it. The magnifications have no bounds,
// so 0 and negative values pass.
constexpr Property kOrthographicProperties[] = {
    {"xmag", Type::kNumber, true},
    {"ymag", Type::kNumber, true},
    {.name = "zfar", .type = Type::kNumber, .required = true, .min = 0, .above = true},
    {.name = "znear", .type = Type::kNumber, .required = true, .min = 0}};
constexpr Shape kOrthographic{kOrthographicProperties};
// Here the near plane must be above 0. "zfar" may be left out, and CameraRule then has no depths
// to compare.
constexpr Property kPerspectiveProperties[] = {
    {.name = "aspectRatio", .type = Type::kNumber, .min = 0, .above = true},
    {.name = "yfov", .type = Type::kNumber, .required = true, .min = 0, .above = true},
    {.name = "zfar", .type = Type::kNumber, .min = 0, .above = true},
    {.name = "znear", .type = Type::kNumber, .required = true, .min = 0, .above = true}};
constexpr Shape kPerspective{kPerspectiveProperties};
// Both projections are optional in the table because CameraRule demands the one that "type" names.
// The other may be present too, and is then checked by its own Shape.
constexpr Property kCameraProperties[] = {
    {.name = "orthographic", .type = Type::kObject, .shape = &kOrthographic},
    {.name = "perspective", .type = Type::kObject, .shape = &kPerspective},
    {.name = "type", .type = Type::kText, .required = true, .texts = kCameraTypes},
    kName};
constexpr Shape kCamera{kCameraProperties, &CameraRule};

// An image without a "bufferView" fits this table, but ParseGltf has refused it before.
constexpr Property kImageProperties[] = {{"uri", Type::kText}, {"mimeType", Type::kText}, {"bufferView", Type::kIndex}, kName};
constexpr Shape kImage{kImageProperties};

constexpr Property kTextureInfoProperties[] = {{"index", Type::kIndex, true},
                                               {.name = "texCoord", .type = Type::kWhole, .min = 0}};
constexpr Shape kTextureInfo{kTextureInfoProperties};
// "scale" takes any finite number, negative ones included, unlike "strength" below, which stays
// within 0 to 1.
constexpr Property kNormalTextureProperties[] = {
    {"index", Type::kIndex, true}, {.name = "texCoord", .type = Type::kWhole, .min = 0}, {"scale", Type::kNumber}};
constexpr Shape kNormalTexture{kNormalTextureProperties};
constexpr Property kOcclusionTextureProperties[] = {
    {"index", Type::kIndex, true},
    {.name = "texCoord", .type = Type::kWhole, .min = 0},
    {.name = "strength", .type = Type::kNumber, .min = 0, .max = 1}};
constexpr Shape kOcclusionTexture{kOcclusionTextureProperties};
// All of these may be missing. A colour needs exactly four numbers, so one given without its alpha
// is refused.
constexpr Property kPbrProperties[] = {
    {.name = "baseColorFactor", .type = Type::kNumbers, .min = 0, .max = 1, .least = 4, .most = 4},
    {.name = "baseColorTexture", .type = Type::kObject, .shape = &kTextureInfo},
    {.name = "metallicFactor", .type = Type::kNumber, .min = 0, .max = 1},
    {.name = "roughnessFactor", .type = Type::kNumber, .min = 0, .max = 1},
    {.name = "metallicRoughnessTexture", .type = Type::kObject, .shape = &kTextureInfo}};
constexpr Shape kPbr{kPbrProperties};
// "alphaCutoff" has no upper limit, while each number of "emissiveFactor" ends at 1.
constexpr Property kMaterialProperties[] = {
    kName,
    {.name = "pbrMetallicRoughness", .type = Type::kObject, .shape = &kPbr},
    {.name = "normalTexture", .type = Type::kObject, .shape = &kNormalTexture},
    {.name = "occlusionTexture", .type = Type::kObject, .shape = &kOcclusionTexture},
    {.name = "emissiveTexture", .type = Type::kObject, .shape = &kTextureInfo},
    {.name = "emissiveFactor", .type = Type::kNumbers, .min = 0, .max = 1, .least = 3, .most = 3},
    {"alphaMode", Type::kText},  // another mode draws opaque
    {.name = "alphaCutoff", .type = Type::kNumber, .min = 0},
    {"doubleSided", Type::kBool}};
constexpr Shape kMaterial{kMaterialProperties};

constexpr Property kSamplerProperties[] = {
    // Any other filter or wrap reads as the default one.
    {"magFilter", Type::kWhole},
    {"minFilter", Type::kWhole},
    {"wrapS", Type::kWhole},
    {"wrapT", Type::kWhole},
    kName};
constexpr Shape kSampler{kSamplerProperties};

// A skin must name at least one joint, and none twice, while the matrices and the skeleton root
// may be missing.
constexpr Property kSkinProperties[] = {{"inverseBindMatrices", Type::kIndex},
                                        {"skeleton", Type::kIndex},
                                        {.name = "joints", .type = Type::kIndices, .required = true, .least = 1, .distinct = true},
                                        kName};
constexpr Shape kSkin{kSkinProperties};

// Both references may be absent, so a texture without a source passes here.
constexpr Property kTextureProperties[] = {{"sampler", Type::kIndex}, {"source", Type::kIndex}, kName};
constexpr Shape kTexture{kTextureProperties};

// Only "asset" is required, so a file without scenes or meshes passes. A section that is present
// must not be empty: "meshes": [] is refused. The order of the entries decides which of several
// errors is reported.
constexpr Property kRootProperties[] = {
    {.name = "extensionsUsed", .type = Type::kTexts, .least = 1, .distinct = true},
    {.name = "extensionsRequired", .type = Type::kTexts, .least = 1, .distinct = true},
    {.name = "accessors", .type = Type::kObjects, .least = 1, .shape = &kAccessor},
    {.name = "animations", .type = Type::kObjects, .least = 1, .shape = &kAnimation},
    {.name = "asset", .type = Type::kObject, .required = true, .shape = &kAsset},
    {.name = "buffers", .type = Type::kObjects, .least = 1, .shape = &kBuffer},
    {.name = "bufferViews", .type = Type::kObjects, .least = 1, .shape = &kBufferView},
    {.name = "cameras", .type = Type::kObjects, .least = 1, .shape = &kCamera},
    {.name = "images", .type = Type::kObjects, .least = 1, .shape = &kImage},
    {.name = "materials", .type = Type::kObjects, .least = 1, .shape = &kMaterial},
    {.name = "meshes", .type = Type::kObjects, .least = 1, .shape = &kMesh},
    {.name = "nodes", .type = Type::kObjects, .least = 1, .shape = &kNode},
    {.name = "samplers", .type = Type::kObjects, .least = 1, .shape = &kSampler},
    {"scene", Type::kIndex},
    {.name = "scenes", .type = Type::kObjects, .least = 1, .shape = &kScene},
    {.name = "skins", .type = Type::kObjects, .least = 1, .shape = &kSkin},
    {.name = "textures", .type = Type::kObjects, .least = 1, .shape = &kTexture}};
constexpr Shape kRoot{kRootProperties};

}  // namespace

// `json` should be an object, as ParseGltf makes certain beforehand. The empty path marks the
// root.
void CheckGltfSchema(const Json& json) { CheckObject(json, kRoot, ""); }

}  // namespace engine
