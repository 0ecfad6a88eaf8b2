// Clips of a bundle, from glTF animations, bound to objects by path below
// their template's root, or below the node their extras name as their root.

#include <cmath>

#include <fmt/format.h>

#include "engine/animation/clip_bindings.h"
#include "engine/assets/accessor_reader.h"
#include "engine/assets/animation_clip.h"
#include "engine/assets/asset_store.h"
#include "engine/assets/bundle_errors.h"
#include "engine/assets/space_conversion.h"

namespace engine {
namespace {

constexpr float kShapeWeightScale = 100.0f;  // glTF weights run 0-1, the engine's 0-100
constexpr int kCubicParts = 3;               // in-tangent, value, out-tangent

// The match is exact, capitals included. An empty text counts as LINEAR, which is the glTF
// default.
Interpolation ReadInterpolation(const std::string& text, int animation, std::size_t sampler) {
  if (text == "STEP") return Interpolation::kStep;
  if (text == "LINEAR" || text.empty()) return Interpolation::kLinear;
  if (text == "CUBICSPLINE") return Interpolation::kCubic;
  throw BundleError(fmt::format(bundle_text::kInterpolation, animation, sampler, text));
}

// Gives one name for each morph target, in the order in which the weights are stored. A target
// without a text in "targetNames" is called by its index, and surplus names are ignored: three
// targets with ["smile", 7] give smile, shape1 and shape2.
std::vector<std::string> ShapeNames(const tinygltf::Model& m, const Json& json, int node, int animation, std::size_t channel) {
  const int mesh = m.nodes[static_cast<std::size_t>(node)].mesh;
  // A node without a mesh has index -1, which must be ruled out before it is used to look up a
  // mesh.
  const std::size_t targets = mesh < 0 || m.meshes[static_cast<std::size_t>(mesh)].primitives.empty()
                                  ? 0
                                  : m.meshes[static_cast<std::size_t>(mesh)].primitives[0].targets.size();
  // Past this line the mesh index is valid and the list of names is not empty. BuildClip depends
  // on the latter, since it takes an empty list to mean a property other than weights.
  if (targets == 0) throw BundleError(fmt::format(bundle_text::kNoMorphTargets, animation, channel, node));
  std::vector<std::string> names(targets);
  const Json& extras = Extras(json, "meshes", mesh);
  const Json* given = extras.is_object() && extras.contains("targetNames") ? &extras["targetNames"] : nullptr;
  for (std::size_t i = 0; i < targets; ++i)
    names[i] = given && given->is_array() && i < given->size() && (*given)[i].is_string() ? (*given)[i].get<std::string>()
                                                                                         : fmt::format("shape{}", i);
  return names;
}

/// Every rotation key is a unit quaternion (of cubic keys, the value between
/// the two tangents, which may be of any length).
void CheckRotationKeys(const std::vector<float>& values, std::size_t parts, int animation, int sampler) {
  // A key takes 4 numbers, or 12 when cubic, and a cubic key's quaternion starts 4 numbers in. Key
  // 2 of a cubic curve thus starts at 24 and its quaternion at 28. The caller must have checked
  // that the values make up whole keys, or the reads would run past the end.
  const std::size_t stride = parts * 4;
  const std::size_t value = parts == kCubicParts ? 4 : 0;
  for (std::size_t at = 0, key = 0; at < values.size(); at += stride, ++key) {
    const float* q = &values[at + value];
    const float length = std::sqrt(q[0] * q[0] + q[1] * q[1] + q[2] * q[2] + q[3] * q[3]);
    if (std::abs(length - 1.0f) > kUnitLengthTolerance)
      throw BundleError(fmt::format(bundle_text::kRotationKeyLength, animation, sampler, key, length));
  }
}

ClipWrap ReadWrap(const Json& value, int animation) {
  static constexpr std::pair<const char*, ClipWrap> kWraps[] = {
      {"once", ClipWrap::kOnce}, {"loop", ClipWrap::kLoop}, {"pingPong", ClipWrap::kPingPong},
      {"clampForever", ClipWrap::kClampForever}};
  // A value that is not a text and an unknown word both end in the same error below.
  if (value.is_string())
    for (const auto& [name, wrap] : kWraps)
      if (value.get<std::string>() == name) return wrap;
  throw BundleError(fmt::format(bundle_text::kExtrasShape, "animation", animation, ".wrapMode",
                                "\"once\", \"loop\", \"pingPong\" or \"clampForever\""));
}

/// A clip's wrap and events, from its animation's extras.
void ReadClipExtras(const Json& extras, int animation, AnimationClip& clip) {
  // Without extras the clip keeps its default wrap and has no events.
  if (extras.is_null()) return;
  if (!extras.is_object()) throw BundleError(fmt::format(bundle_text::kExtrasShape, "animation", animation, "", "an object"));
  if (const auto wrap = extras.find("wrapMode"); wrap != extras.end()) clip.wrapMode = ReadWrap(*wrap, animation);
  const auto events = extras.find("events");
  if (events == extras.end()) return;
  if (!events->is_array()) throw BundleError(fmt::format(bundle_text::kExtrasShape, "animation", animation, ".events", "a list of events"));
  for (std::size_t e = 0; e < events->size(); ++e) {
    const Json& event = (*events)[e];
    // Builds the path for an error: for the third event and ".time" it gives ".events[2].time".
    const auto where = [&](const char* key) { return fmt::format(".events[{}]{}", e, key); };
    if (!event.is_object()) throw BundleError(fmt::format(bundle_text::kExtrasShape, "animation", animation, where(""), "an object"));
    const auto time = event.find("time");
    // The type is tested before the number is read, so a wrong type gives a BundleError and not
    // the JSON library's exception. The finite test is made on the float, because a number valid
    // in JSON, such as 1e39, is too large for one.
    if (time == event.end() || !time->is_number() || !std::isfinite(time->get<float>()) || time->get<float>() < 0)
      throw BundleError(fmt::format(bundle_text::kExtrasShape, "animation", animation, where(".time"), "a number of seconds from 0"));
    const auto function = event.find("function");
    if (function == event.end() || !function->is_string() || function->get<std::string>().empty())
      throw BundleError(fmt::format(bundle_text::kExtrasShape, "animation", animation, where(".function"), "the name of a method"));
    // The text may be left out and is then empty, but one that is given must be a string; null is
    // refused.
    const auto text = event.find("text");
    if (text != event.end() && !text->is_string())
      throw BundleError(fmt::format(bundle_text::kExtrasShape, "animation", animation, where(".text"), "a text"));
    // Events keep the order of the file; they are not sorted by time here.
    clip.events.push_back({time->get<float>(), function->get<std::string>(), text == event.end() ? "" : text->get<std::string>()});
  }
}

}  // namespace

// Turns each channel into one curve, or into one curve per morph target for weights, then adds the
// wrap and events. The index, and the samplers and nodes its channels name, must exist. An error
// leaves by exception while the clip is still local, so no half-built clip gets out.
std::shared_ptr<Asset> AssetStore::BuildClip(int index) {
  const tinygltf::Model& m = document_->model;
  const tinygltf::Animation& source = m.animations[static_cast<std::size_t>(index)];
  // The clip takes its name from the store's entry. The fallback for a nameless animation must
  // match the name its entry was listed under, because the result of Find is used as an index at
  // once.
  auto clip = std::make_shared<AnimationClip>(
      entries_[static_cast<std::size_t>(Find(AssetKind::kClip, source.name.empty() ? fmt::format("animation{}", index) : source.name))].name);
  for (std::size_t c = 0; c < source.channels.size(); ++c) {
    const tinygltf::AnimationChannel& channel = source.channels[c];
    const tinygltf::AnimationSampler& sampler = source.samplers[static_cast<std::size_t>(channel.sampler)];
    const Interpolation interpolation = ReadInterpolation(sampler.interpolation, index, static_cast<std::size_t>(channel.sampler));
    const std::vector<float> times = ReadFloats(m, document_->values, sampler.input, 1, fmt::format("animation {} sampler {} input", index, channel.sampler));
    // The finite test is needed because a comparison with NaN is false and would let it pass as
    // ordered. Ordered times also make the last one the greatest, which the clip's length relies
    // on below.
    for (std::size_t k = 0; k < times.size(); ++k)
      if (!std::isfinite(times[k]) || (k > 0 && times[k] < times[k - 1]))
        throw BundleError(fmt::format(bundle_text::kKeyTimes, index, channel.sampler));

    AnimationCurve curve;
    curve.path = ClipPath(index, channel.target_node);
    curve.interpolation = interpolation;
    curve.times = times;
    const ClipProperty* property = FindClipChannel(channel.target_path);
    if (!property) throw BundleError(fmt::format(bundle_text::kChannelPath, index, c, channel.target_path));
    curve.property = property->property;
    curve.components = property->components;
    std::vector<std::string> shapes;
    if (curve.property == CurveProperty::kBlendShape) shapes = ShapeNames(m, document_->json, channel.target_node, index, c);

    const std::size_t parts = interpolation == Interpolation::kCubic ? kCubicParts : 1;
    // Counts the numbers stored for one key: a cubic rotation has 3 * 4 * 1 = 12. The lower bound
    // of 1 keeps properties without shapes from coming out as 0.
    const std::size_t per_key = parts * static_cast<std::size_t>(curve.components) * std::max<std::size_t>(shapes.size(), 1);
    // glTF stores weights as single numbers however many shapes there are, so they are read one
    // component at a time.
    const int read_components = shapes.empty() ? curve.components : 1;
    const std::vector<float> values = ReadFloats(m, document_->values, sampler.output, read_components,
                                                 fmt::format("animation {} sampler {} output", index, channel.sampler),
                                                 curve.property != CurveProperty::kPosition);
    // This has to come before the rotation check and the loops below, which step through the
    // values by whole keys without testing for the end.
    if (values.size() != per_key * times.size())
      throw BundleError(fmt::format(bundle_text::kKeyCount, index, channel.sampler, values.size(), times.size(), per_key * times.size()));
    if (curve.property == CurveProperty::kRotation) CheckRotationKeys(values, parts, index, channel.sampler);
    // The clip lasts until the latest last key of its channels, so a short channel does not cut
    // off a longer one. An empty list has no last element to read.
    if (!times.empty()) clip->length = std::max(clip->length, times.back());

    if (shapes.empty()) {
      curve.values = values;
      const std::size_t stride = static_cast<std::size_t>(curve.components);
      const bool camera = m.nodes[static_cast<std::size_t>(channel.target_node)].camera >= 0;
      // A negative parent marks a node without one, so it is tested before being used as an index.
      const int parent = layout_.parent[static_cast<std::size_t>(channel.target_node)];
      const bool under_camera = parent >= 0 && m.nodes[static_cast<std::size_t>(parent)].camera >= 0;
      // Steps by components and not by keys, so a cubic key takes three turns and its tangents are
      // converted in the same way as its value. The conversions therefore also meet quaternions
      // that are not of unit length.
      for (std::size_t at = 0; at < curve.values.size(); at += stride) {
        float* key = &curve.values[at];
        if (curve.property == CurveProperty::kPosition) {
          space::PointKey(key);
          if (under_camera) space::UnderCameraPointKey(key);
        }
        if (curve.property == CurveProperty::kRotation) {
          // Each step works in place on what the one before it wrote, so the order matters. A
          // camera whose parent is also a camera gets both corrections.
          space::RotationKey(key);
          if (camera) space::ToKey(space::CameraNodeRotation(space::FromKey(key)), key);
          if (under_camera) space::ToKey(space::UnderCamera(space::FromKey(key)), key);
        }
      }
      clip->curves.push_back(std::move(curve));
      continue;
    }
    // glTF keeps every shape's number of a key together: one curve a shape.
    const std::size_t count = shapes.size();
    for (std::size_t s = 0; s < count; ++s) {
      // The copy brings the path, times and interpolation. Its values are still empty, as the
      // branch above is the one that fills them.
      AnimationCurve shape = curve;
      shape.blendShape = shapes[s];
      // A cubic key holds the in-tangents of all shapes, then their values, then their
      // out-tangents. With 2 shapes, the value of shape 0 at key 1 is at 1 * 3 * 2 + 1 * 2 + 0 =
      // 8. Tangents are scaled along with the values, so the slopes still fit the curve.
      for (std::size_t k = 0; k < times.size(); ++k)
        for (std::size_t part = 0; part < parts; ++part)
          shape.values.push_back(values[k * parts * count + part * count + s] * kShapeWeightScale);
      clip->curves.push_back(std::move(shape));
    }
  }
  ReadClipExtras(Extras(document_->json, "animations", index), index, *clip);
  return clip;
}

}  // namespace engine
