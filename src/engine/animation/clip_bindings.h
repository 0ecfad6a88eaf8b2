#pragma once

#include <span>
#include <string_view>

#include "engine/assets/animation_clip.h"
#include "engine/core/object.h"
#include "engine/core/ref.h"

namespace engine {

/// What one curve drives, found once when its clip starts playing: the
/// object at the curve's path and, for a property held by a component, that
/// component and the property's index in it. An empty `object` drives
/// nothing.
struct CurveTarget {
  Ref<Object> object;
  Ref<Component> holder;
  int index = -1;
};

/// One property a clip can drive: the glTF channel path it is read from
/// (none for properties glTF has no channel for), its numbers a key, how its
/// target is found on the object at a curve's path, and how a sample is set.
/// Every property is a row of kClipProperties; a new one is a new row.
struct ClipProperty {
  CurveProperty property;
  const char* channel;
  int components;
  CurveTarget (*bind)(Object& object, const AnimationCurve& curve);
  void (*apply)(const CurveTarget& target, std::span<const float> value);
};

/// The row of `property`; nullptr for none.
const ClipProperty* FindClipProperty(CurveProperty property);
/// The row read from a glTF channel of this path; nullptr for none.
const ClipProperty* FindClipChannel(std::string_view channel);

/// The target of `curve` below `root` (the animated object): empty when no
/// object lies at its path or the property's holder is missing there.
CurveTarget BindCurve(Object& root, const AnimationCurve& curve);
/// Sets a sample of `curve` on its target; a target gone since is skipped.
void ApplyCurve(const AnimationCurve& curve, const CurveTarget& target, std::span<const float> value);

}  // namespace engine
