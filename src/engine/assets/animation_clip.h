#pragma once

#include <string>
#include <vector>

#include "engine/assets/asset.h"

namespace engine {

enum class ClipWrap { kDefault, kOnce, kLoop, kPingPong, kClampForever };
/// What a curve drives (see clip_bindings.cpp): a transform's position,
/// rotation or scale, a blend-shape weight, or an interface element's
/// anchored position (2 numbers) or alpha (1).
enum class CurveProperty { kPosition, kRotation, kScale, kBlendShape, kAnchoredPosition, kAlpha };
enum class Interpolation { kStep, kLinear, kCubic };

/// Keys of one animated property of one object. `path` names the object
/// below the animated root by child names joined with "/" ("" for the root
/// itself). Values hold `components` numbers a key (3 for positions and
/// scales, 4 for rotations as x, y, z, w, 1 for a blend-shape weight 0-100);
/// cubic keys hold in-tangent, value and out-tangent, each `components` long.
struct AnimationCurve {
  std::string path;
  CurveProperty property = CurveProperty::kPosition;
  std::string blendShape;  // for kBlendShape: the shape's name
  Interpolation interpolation = Interpolation::kLinear;
  int components = 3;
  std::vector<float> times;
  std::vector<float> values;
};

/// A call made when playback passes `time`.
struct AnimationEvent {
  float time = 0;
  std::string functionName;
  std::string stringParameter;
};

/// Named keyframe animation of an object tree, in engine space, bound to
/// objects by name when played.
class AnimationClip : public Asset {
 public:
  using Asset::Asset;

  float length = 0;
  float frameRate = 30;
  ClipWrap wrapMode = ClipWrap::kDefault;
  std::vector<AnimationCurve> curves;
  std::vector<AnimationEvent> events;
};

}  // namespace engine
