/*
 * Connects animation curves to the scene values they drive, in two phases. BindCurve resolves a
 * curve's path and property into a CurveTarget through the bind function of its row in
 * kClipProperties, and ApplyCurve later finds the same row and passes the sample to its apply
 * function. The two functions of a row are a pair: whatever bind puts in `holder` and `index` is
 * what apply casts and reads back, so they must change together.
 */
#include "engine/animation/clip_bindings.h"

#include <array>

#include <glm/gtc/quaternion.hpp>

#include "engine/core/transform.h"
#include "engine/render/renderer_components.h"
#include "engine/ui/graphic.h"
#include "engine/ui/rect_transform.h"

namespace engine {
namespace {

CurveTarget OnObject(Object& object, const AnimationCurve&) { return {Ref<Object>(&object), {}, -1}; }

// The shape is looked up once at bind time, so setting a sample needs only the stored index. A
// missing renderer, a missing mesh and a negative lookup result all end in an empty target.
CurveTarget OnBlendShape(Object& object, const AnimationCurve& curve) {
  auto* renderer = object.GetComponent<SkinnedMeshRenderer>();
  const int index = renderer && renderer->mesh ? renderer->mesh->BlendShapeIndex(curve.blendShape) : -1;
  if (index < 0) return {};
  return {Ref<Object>(&object), Ref<Component>(renderer), index};
}

CurveTarget OnRectTransform(Object& object, const AnimationCurve&) {
  auto* rect = object.GetComponent<RectTransform>();
  if (!rect) return {};
  return {Ref<Object>(&object), Ref<Component>(rect), -1};
}

/// An element's alpha is its CanvasGroup's when it has one (fading all
/// below it), else its graphic's colour.
CurveTarget OnAlpha(Object& object, const AnimationCurve&) {
  // Here the index is a tag for the holder's type, not a position: 0 means CanvasGroup, 1 means
  // Graphic. SetAlpha picks its cast by it.
  if (auto* group = object.GetComponent<CanvasGroup>()) return {Ref<Object>(&object), Ref<Component>(group), 0};
  if (auto* graphic = object.GetComponent<Graphic>()) return {Ref<Object>(&object), Ref<Component>(graphic), 1};
  return {};
}

// The cast relies on OnRectTransform having stored a RectTransform as the holder.
void SetAnchoredPosition(const CurveTarget& t, std::span<const float> v) {
  if (auto* rect = static_cast<RectTransform*>(t.holder.get())) rect->anchoredPosition = {v[0], v[1]};
}

void SetAlpha(const CurveTarget& t, std::span<const float> v) {
  if (t.index == 0) {
    if (auto* group = static_cast<CanvasGroup*>(t.holder.get())) group->alpha = v[0];
  } else if (auto* graphic = static_cast<Graphic*>(t.holder.get())) {
    graphic->color.a = v[0];
  }
}

// Uses `t.object` unchecked because ApplyCurve has already turned away an empty one.
void SetPosition(const CurveTarget& t, std::span<const float> v) {
  t.object->transform().SetLocalPosition(glm::dvec3(v[0], v[1], v[2]));
}

void SetRotation(const CurveTarget& t, std::span<const float> v) {
  // Samples hold x, y, z, w, while glm's constructor takes w first.
  t.object->transform().SetLocalRotation(glm::dquat(v[3], v[0], v[1], v[2]));
}

void SetScale(const CurveTarget& t, std::span<const float> v) {
  t.object->transform().SetLocalScale(glm::dvec3(v[0], v[1], v[2]));
}

void SetBlendShape(const CurveTarget& t, std::span<const float> v) {
  auto* renderer = static_cast<SkinnedMeshRenderer*>(t.holder.get());
  if (renderer) renderer->SetBlendShapeWeight(static_cast<std::size_t>(t.index), v[0]);
}

// The component count in each row is what lets the setters index `v` without a check: BindCurve
// compares it with the curve and ApplyCurve with the sample's size.
constexpr std::array kClipProperties{
    ClipProperty{CurveProperty::kPosition, "translation", 3, OnObject, SetPosition},
    ClipProperty{CurveProperty::kRotation, "rotation", 4, OnObject, SetRotation},
    ClipProperty{CurveProperty::kScale, "scale", 3, OnObject, SetScale},
    ClipProperty{CurveProperty::kBlendShape, "weights", 1, OnBlendShape, SetBlendShape},
    ClipProperty{CurveProperty::kAnchoredPosition, nullptr, 2, OnRectTransform, SetAnchoredPosition},
    ClipProperty{CurveProperty::kAlpha, nullptr, 1, OnAlpha, SetAlpha},
};

}  // namespace

const ClipProperty* FindClipProperty(CurveProperty property) {
  for (const ClipProperty& p : kClipProperties)
    if (p.property == property) return &p;
  return nullptr;
}

// Rows without a channel are passed over before the comparison, since a string_view must not be
// compared with a null pointer.
const ClipProperty* FindClipChannel(std::string_view channel) {
  for (const ClipProperty& p : kClipProperties)
    if (p.channel && channel == p.channel) return &p;
  return nullptr;
}

CurveTarget BindCurve(Object& root, const AnimationCurve& curve) {
  const ClipProperty* property = FindClipProperty(curve.property);
  Object* object = curve.path.empty() ? &root : root.Find(curve.path);
  // The count must match exactly: a rotation curve with 3 numbers a key binds to nothing, because
  // its row wants 4.
  if (!property || !object || curve.components != property->components) return {};
  return property->bind(*object, curve);
}

void ApplyCurve(const AnimationCurve& curve, const CurveTarget& target, std::span<const float> value) {
  const ClipProperty* property = FindClipProperty(curve.property);
  if (!property || !target.object || value.size() < static_cast<std::size_t>(property->components)) return;
  property->apply(target, value);
}

}  // namespace engine
